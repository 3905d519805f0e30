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

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

class SoundScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    SoundScene() : w(FURROW_TEST_FIXTURES "/frontend") {
        register_game_types();
        log_clear();
    }

    /// Loads the scene; `before_first_frame` runs between the load and the first frame.
    template <class F>
    void enter(const std::string& scene, F before_first_frame) {
        w.load_scene(scene);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), scene);
        before_first_frame();
        w.frame(kDt);
    }
    void enter(const std::string& scene = "SoundFamilies") {
        enter(scene, [] {});
    }

    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o) throw MissingObjectError("no object at " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).get_component<T>();
        if (!c) throw MissingObjectError(path + " has no " + T::static_type_name());
        return *c;
    }
    AudioSource& source(const std::string& path) { return component<AudioSource>(path); }
    std::vector<AudioSource*> canvas_sources() { return object("Canvas").get_components<AudioSource>(); }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    float master_volume() { return w.device().master_volume; }

    World w;
};

}  // namespace furrow
