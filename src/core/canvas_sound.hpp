#pragma once
// The interface sound of the level-mode screens: the audio sources on the scene object "Canvas"
// (that object's own components, not its children's), looked up at the moment of use. A missing
// "Canvas" is the engine's missing-object error; a "Canvas" without sources makes these do nothing.

#include <string>
#include <vector>

#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"

namespace furrow {

inline std::vector<AudioSource*> canvas_audio_sources() {
    return required_object("Canvas").get_components<AudioSource>();
}

inline void set_canvas_sound_enabled(bool enabled) {
    for (AudioSource* source : canvas_audio_sources()) source->set_enabled(enabled);
}

inline void set_canvas_volume(float volume) {
    for (AudioSource* source : canvas_audio_sources()) source->set_volume(volume);
}

/// The level-mode sound switch: flips "SoundOnOff", applies it to the "Canvas" sources and logs
/// the stored value before and after. Returns whether the sound is now on.
inline bool toggle_canvas_sound() {
    log_info("clic" + std::to_string(prefs().get_int(kSoundOnOff, 0)));
    bool now_on = prefs().get_int(kSoundOnOff, 0) == 0;
    prefs().set_int(kSoundOnOff, now_on ? 1 : 0);
    set_canvas_sound_enabled(now_on);
    return now_on;
}

}  // namespace furrow
