#pragma once
// The real level scene in a fresh world with an empty store, and the moves level tests share.

#include <gtest/gtest.h>

#include <string>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "levels/ui_handler.hpp"

namespace furrow {

class LevelScene : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kDt = kDisplayFrame;

    /// Loads "MainGameplay" and runs its first frame, as a script's `scene` does.
    void load() { SceneFixture::load("MainGameplay"); }

    /// A level in play: loaded with these stored values, the start-up help shown and closed.
    void play(int level, int unlocked) {
        w.prefs().set_int(kLevelNo, level);
        w.prefs().set_int(kUnLocked, unlocked);
        load();
        advance(2.0);
        ASSERT_TRUE(shown("HelpDialogue"));
        ui().ResumeButtonPressed();
    }

    /// Frames covering `s` seconds of real time (for waits that end by slowing time).
    void run_real(double s) { seconds(s); }

    UIHandler& ui() { return component<UIHandler>("Canvas"); }
    /// A dialog under the canvas, found whether shown or not.
    GameObject& dialog(const std::string& name) { return object("Canvas/" + name); }
    bool shown(const std::string& name) { return dialog(name).active_in_hierarchy(); }
};

}  // namespace furrow
