#pragma once
// The interface sound of the level-mode screens: the audio sources on the scene object "Canvas"
// (that object's own components, not its children's), looked up at the moment of use. A missing
// "Canvas" is the engine's missing-object error; a "Canvas" without sources makes these do nothing.

#include <vector>

#include "core/scene_lookup.hpp"
#include "platform/audio.hpp"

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

}  // namespace furrow
