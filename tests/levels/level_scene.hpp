#pragma once
// The real level scene in a fresh world with an empty store, and the moves level tests share.

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "levels/ui_handler.hpp"
#include "platform/world.hpp"

namespace furrow {

class LevelScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    LevelScene() { register_game_types(); }

    /// Loads "MainGameplay" and runs its first frame, as a script's `scene` does.
    void load() {
        w.load_scene("MainGameplay");
        w.frame(kDt);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), "MainGameplay");
    }

    /// A level in play: loaded with these stored values, the start-up help shown and closed.
    void play(int level, int unlocked) {
        w.prefs().set_int(kLevelNo, level);
        w.prefs().set_int(kUnLocked, unlocked);
        load();
        advance(2.0);
        ASSERT_TRUE(shown("HelpDialogue"));
        ui().ResumeButtonPressed();
    }

    /// Frames of 1/60 s until scaled time has grown by `seconds`.
    void advance(double seconds) {
        double target = w.time().time + seconds;
        for (int frames = 0; w.time().time + 1e-9 < target; ++frames) {
            ASSERT_LT(frames, 100000) << "scaled time hardly moves (time scale " << w.time().time_scale << ")";
            w.frame(kDt);
        }
    }

    /// Frames of 1/60 s covering `seconds` of real time (for waits that end by slowing time).
    void run_real(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) w.frame(kDt);
    }

    UIHandler& ui() { return *w.find("Canvas")->get_component<UIHandler>(); }
    /// A dialog under the canvas, found whether shown or not.
    GameObject& dialog(const std::string& name) { return *w.find_path("Canvas/" + name, true); }
    bool shown(const std::string& name) { return dialog(name).active_in_hierarchy(); }
    int ad_requests() { return AdsManager::Instance() ? AdsManager::Instance()->interstitialRequests : -1; }

    World w;
};

}  // namespace furrow
