#pragma once
// Legacy animation: named clips with lengths, played or cross-faded by name. Each clip keeps its
// own time and weight; a cross-fade moves the new clip's weight up to 1 and the others' down to 0
// over the fade, and a clip whose weight reaches 0 stops. Time is scaled frame time × speed.
//
// Clips are scene data, one string each: "PoleUp:1.5" (seconds), "Blinko:0.5:loop"; without a
// wrap mode a clip takes the component's `wrap_mode` ("once" or "loop"). A clip played once stops
// at its end; a looping one starts over.
//
// The current clip, while it plays, moves the object's parts by the ClipDefinition of its name
// on this object (see clip_player.hpp), at the clip's time and scaled by its weight, so a clip
// faded in grows into its motion; a clip that stops holds its spins and moves and settles its
// swings. Tracks scaled by a parameter play unscaled (an Animation has no
// parameters). In a looping clip a track should come round within the clip's length.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/effects/clip_player.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animation : public Behaviour {
    FURROW_TYPE(Animation)

public:
    std::vector<std::string> clips;
    /// The clip play() and play_automatically start.
    std::string clip;
    /// Plays `clip` when the object becomes active.
    bool play_automatically = true;
    /// "once" or "loop", for clips that name no wrap mode.
    std::string wrap_mode = "once";
    float speed = 1.0f;

    static constexpr float kDefaultFade = 0.3f;

    struct ClipState {
        std::string name;
        float length = 0.0f;
        bool loop = false;
        bool playing = false;
        float time = 0.0f;    // seconds into the clip
        float weight = 0.0f;  // 0..1
        float target_weight = 0.0f;
        float fade_rate = 0.0f;  // weight per second toward the target; 0: at once
    };

    /// Plays `clip`.
    void play();
    /// Plays a clip at full weight and stops the others. A clip already playing goes on from
    /// where it is. An unknown name is logged and changes nothing.
    void play(const std::string& name);
    /// Fades `name` in (starting it from 0 unless it plays) and every other clip out over
    /// `fade_seconds`.
    void cross_fade(const std::string& name, float fade_seconds = kDefaultFade);
    /// Stops every clip, or one.
    void stop();
    void stop(const std::string& name);

    bool is_playing() const;
    bool is_playing(std::string_view name) const;
    bool has_clip(std::string_view name) const { return state(name) != nullptr; }
    /// The clip last played or faded to ("" before any).
    const std::string& current_clip() const { return current_; }
    /// A clip's state, or null for a name the component lacks.
    const ClipState* state(std::string_view name) const;
    const std::vector<ClipState>& states() const;

    /// Advances every playing clip's time and weight by `seconds` × speed, then poses the parts
    /// by the current clip.
    void update(float seconds);

    void on_enable() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<Animation>& m);

private:
    void cross_fade_default(const std::string& name) { cross_fade(name); }
    ClipState* find(std::string_view name);
    /// Builds the clip states again after `clips` changed, keeping the states of clips that stay.
    void sync() const;

    mutable std::vector<ClipState> states_;
    mutable std::vector<std::string> synced_clips_;
    mutable std::string synced_wrap_;
    mutable bool synced_ = false;
    /// Starts the current clip's motion when it starts (letting go of the last one) and poses it.
    void animate(float seconds);

    std::string current_;
    std::uint64_t starts_ = 0;  // clips started from their beginning, so the motion starts over
    std::uint64_t animated_start_ = ~std::uint64_t{0};
    std::string animated_clip_;  // the clip the player was last started for
    ClipPlayer player_;
};

}  // namespace furrow
