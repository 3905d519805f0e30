#pragma once
// The level family's menu scenes ("MainMenue", "LevelSelection") in a fresh world with an empty
// store, and what their tests look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

class MenuScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    MenuScene() {
        register_game_types();
        log_clear();
    }

    /// Loads a scene and runs its first frame, as a script's `scene` does.
    void enter(const std::string& scene) {
        w.load_scene(scene);
        w.frame(kDt);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), scene);
    }

    std::vector<AudioSource*> canvas_sources() { return w.find("Canvas")->get_components<AudioSource>(); }
    /// Every "Canvas" source has this enabled flag and volume (there are some).
    void expect_canvas_sound(bool enabled, float volume) {
        auto sources = canvas_sources();
        ASSERT_FALSE(sources.empty());
        for (AudioSource* s : sources) {
            EXPECT_EQ(s->enabled(), enabled) << s->clip;
            EXPECT_FLOAT_EQ(s->volume, volume) << s->clip;
        }
    }
    /// An object of the scene, found whether shown or not.
    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o) throw MissingObjectError("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    int ad_requests() { return AdsManager::Instance() ? AdsManager::Instance()->interstitialRequests : -1; }
    /// The log lines that start with `prefix`, in order.
    static std::vector<std::string> lines_starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const LogLine& l : log_lines())
            if (l.text.starts_with(prefix)) out.push_back(l.text);
        return out;
    }

    World w;
};

}  // namespace furrow
