#pragma once
// Plays one clip onto the parts of an object, for the animation controllers. Starting takes each
// part's pose as its rest pose; every apply puts the parts at rest plus the tracks' offsets at
// the clip's time. Stopping leaves the parts where they are: a reel stops where it stands and a
// boom stays open, and the next clip starts from there.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/effects/clip_definition.hpp"
#include "platform/transform.hpp"

namespace furrow {

class ClipPlayer {
public:
    /// Parameter values by name, for tracks scaled by one.
    using Parameters = std::function<float(std::string_view)>;

    /// Binds the clip's tracks to the parts below `root` and takes their rest poses now; a null
    /// clip plays nothing.
    void start(const ClipDefinition* clip, Transform& root);
    /// Forgets the clip; the parts keep their pose.
    void stop();
    bool playing() const { return !tracks_.empty(); }
    /// The clip started last ("" when none plays).
    const std::string& clip() const { return clip_; }

    /// Poses every bound part: its rest pose, then each track's offset at `seconds` × `weight`
    /// (× its parameter). Parts that are gone are skipped.
    void apply(float seconds, float weight, const Parameters& parameters);

private:
    struct Part {
        Ref<Transform> transform;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    struct Bound {
        ClipTrack track;
        std::size_t part = 0;
    };

    std::string clip_;
    std::vector<Part> parts_;
    std::vector<Bound> tracks_;
};

}  // namespace furrow
