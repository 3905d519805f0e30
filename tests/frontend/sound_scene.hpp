#pragma once
// The sound fixtures (tests/fixtures/frontend) in a fresh world with an empty store.
// "SoundFamilies" holds all three families side by side, each with a target of its own:
//   Canvas        SoundSetting (chosen source "Voice"), two audio sources, Settings/SoundButton, Settings/Volume
//   MusicSettings SoundSettings over "Music", with the children Dialog, On, Off
//   Ambience      an audio source with its own SoundControllerInWholeGame
//   MasterVolume  SoundController with the indicators OnIndicator and OffIndicator (both hidden)
//   Click         an audio source and Buttonclicksound;  Silent  Buttonclicksound alone

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/audio.hpp"

namespace furrow {

class SoundScene : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kDt = kDisplayFrame;

    SoundScene() : SceneFixture(FURROW_TEST_FIXTURES "/frontend") {}

    /// Loads the scene; `before_first_frame` runs between the load and the first frame.
    template <class F>
    void enter(const std::string& scene, F before_first_frame) {
        load(scene, before_first_frame);
    }
    void enter(const std::string& scene = "SoundFamilies") { load(scene); }

    AudioSource& source(const std::string& path) { return component<AudioSource>(path); }
    std::vector<AudioSource*> canvas_sources() { return object("Canvas").get_components<AudioSource>(); }
    float master_volume() { return w.device().master_volume; }
};

}  // namespace furrow
