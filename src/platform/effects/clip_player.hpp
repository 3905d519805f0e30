#pragma once
// Plays one clip onto the parts of an object, for the animation controllers. Starting takes each
// part's pose as its rest pose; every apply puts the parts at rest plus the tracks' offsets at
// the clip's time. Letting go of a clip leaves spins and moves where they are (a reel stops where
// it stands, a boom stays open) while swings settle back to their rest, so that a clip started
// again later swings about the same pose; the next clip starts from there.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/effects/clip_definition.hpp"
#include "platform/transform.hpp"

namespace furrow {

class ClipPlayer {
public:
    /// Parameter values by name, for tracks scaled by one.
    using Parameters = std::function<float(std::string_view)>;
    /// Seconds a swing takes to settle back to rest once its clip is let go.
    static constexpr float kSettleSeconds = 0.25f;

    /// Binds the clip's tracks to the parts below `root` and takes their rest poses now; a null
    /// clip plays nothing. A clip still settling is settled at once first.
    void start(const ClipDefinition* clip, Transform& root);
    /// Forgets the clip; the parts keep their pose.
    void stop();
    /// Lets go of the clip: its swings settle over the next kSettleSeconds of settle() calls. A
    /// clip let go already goes on settling.
    void release();
    /// Playing a clip (and not letting go of it).
    bool playing() const { return !tracks_.empty() && !releasing_; }
    bool settling() const { return !tracks_.empty() && releasing_; }

    /// Poses every bound part: its rest pose, then each track's offset at `seconds` × `weight`
    /// (× its parameter). Parts that are gone are skipped.
    void apply(float seconds, float weight, const Parameters& parameters);
    /// Moves a released clip's swings `seconds` further towards rest; forgets the clip once
    /// they are there.
    void settle(float seconds);

private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    struct Part {
        Ref<Transform> transform;
        Pose rest;
        Pose now;  // built up by the tracks each pose
    };
    struct Bound {
        ClipTrack track;
        std::size_t part = 0;
        float last = 0.0f;  // the offset posed last
    };

    /// Puts the parts at rest plus each track's offset; swings' offsets × `swing_share`.
    void pose(float swing_share);

    std::vector<Part> parts_;
    std::vector<Bound> tracks_;
    bool releasing_ = false;
    float settled_ = 0.0f;  // seconds settled since the release
};

}  // namespace furrow
