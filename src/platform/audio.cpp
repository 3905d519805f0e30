/*
 * Keeps the playback clock of sound sources without producing sound. A table shared by all sources
 * gives each clip name a length, and on_frame() moves a source's clip and one-shots along until
 * they reach it. Playing, pausing and stopping only change flags and positions that on_frame()
 * acts on, while effective_volume() works out loudness separately.
 */
#include "platform/audio.hpp"

#include <cmath>
#include <unordered_map>

#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDefaultClipLength = 1.0f;

// A function-local static is built on first use, so lengths can be set even during static
// initialization.
std::unordered_map<std::string, float>& clip_lengths() {
    static std::unordered_map<std::string, float> lengths;
    return lengths;
}

// NaN is turned into silence first, because it fails the ordered comparisons a clamp relies on.
float clamp_volume(float v) { return std::isnan(v) ? 0.0f : clamp01(v); }

}  // namespace

void set_clip_length(const std::string& name, float seconds) {
    // Infinity and NaN are stored as 0 too. A stored 0 means nothing to play, unlike a name never
    // set, which gets the default length.
    clip_lengths()[name] = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

float clip_length(const std::string& name) {
    if (name.empty()) return 0.0f;
    auto it = clip_lengths().find(name);
    return it == clip_lengths().end() ? kDefaultClipLength : it->second;
}

bool AudioSource::can_play() const {
    if (is_active_and_enabled()) return true;
    log_warning("Can not play a disabled audio source (on '" + game_object().name() + "', clip '" + clip + "')");
    return false;
}

void AudioSource::play() {
    if (!can_play()) return;
    // Counted before the length is looked up, so a play with no clip still counts.
    ++plays_;
    position_ = 0.0f;
    paused_ = false;
    // No clip means nothing to play, looping or not.
    is_playing_ = clip_length(clip) > 0.0f;
}

void AudioSource::stop() {
    is_playing_ = false;
    paused_ = false;
    position_ = 0.0f;
    playing_one_shots_.clear();
}

void AudioSource::pause() {
    if (!is_playing_ && playing_one_shots_.empty()) return;
    resume_clip_ = is_playing_;
    is_playing_ = false;
    paused_ = true;
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    is_playing_ = resume_clip_;
}

void AudioSource::play_one_shot(const std::string& one_shot_clip, float volume_scale) {
    if (!can_play()) return;
    ++one_shots_;
    // A clip of length 0 is counted but not kept. One started during a pause waits at position 0
    // until the pause ends.
    if (clip_length(one_shot_clip) > 0.0f) playing_one_shots_.push_back({one_shot_clip, volume_scale, 0.0f});
}

void AudioSource::set_volume(float v) { volume = clamp_volume(v); }

// Happens at each enabling, not just the first; on_disable() has reset the position, so the clip
// starts over.
void AudioSource::on_enable() {
    if (play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_frame() {
    if (paused_) return;
    // Real time, so a paused game (time scale 0) still hears its sounds out.
    float step = game_time().unscaled_delta_time * std::abs(pitch);
    if (is_playing_) {
        float length = clip_length(clip);
        // The step includes pitch: a 2 s clip at pitch 2 ends after 1 s, and a negative pitch also
        // counts forward.
        position_ += step;
        // The clip or its length may change during play, and fmod() by 0 would make the position
        // NaN.
        if (length <= 0.0f) {
            is_playing_ = false;
            position_ = 0.0f;
        } else if (position_ >= length) {
            if (loop) {
                // Keeps the overshoot, even over several rounds: position 2.3 in a 1 s clip
                // becomes 0.3.
                position_ = std::fmod(position_, length);
            } else {
                is_playing_ = false;
                position_ = 0.0f;
            }
        }
    }
    for (OneShot& s : playing_one_shots_) s.position += step;
    std::erase_if(playing_one_shots_, [](const OneShot& s) { return s.position >= clip_length(s.clip); });
}

void AudioSource::fields(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume);
    // Runs after the visitor, which may have written a value out of range: 1.5 becomes 1.
    volume = clamp_volume(volume);
    v("pitch", pitch);
    v("loop", loop);
    v("play_on_awake", play_on_awake);
    v("mute", mute);
    v("is_playing", is_playing_);
    v("plays", plays_);
    v("one_shots", one_shots_);
}

void AudioSource::methods(MethodTable<AudioSource>& m) {
    m.add("Play", &AudioSource::play);
    m.add("Stop", &AudioSource::stop);
}

float effective_volume(const AudioSource& source) {
    // The volume is clamped again below because the field is public. A volume of 0.5 under a
    // master of 0.5 gives 0.25; a one-shot's volume_scale is not included.
    if (source.mute) return 0.0f;
    float master = World::exists() ? World::current().device().master_volume : 1.0f;
    return clamp_volume(source.volume) * clamp_volume(master);
}

}  // namespace furrow
