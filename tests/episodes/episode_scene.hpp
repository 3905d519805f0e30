#pragma once
// The small episode fixture (tests/fixtures/episode_play) in a fresh world with an empty store, and
// the moves the episode tests share: entering the episode as a given episode number with a given
// vehicle, moving a body into a trigger, and running until the scene changes.

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "episodes/game_manager.hpp"
#include "episodes/time_script.hpp"
#include "platform/log.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/world.hpp"

namespace furrow {

class EpisodeScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    EpisodeScene() {
        register_game_types();
        log_clear();
    }

    /// Loads the fixture episode as episode `episode` with vehicle `vehicle` and runs its first frame.
    void enter(int episode = 2, int vehicle = 0) {
        w.prefs().set_int(kCurrentEpisode, episode);
        w.prefs().set_int(kAuto, vehicle);
        w.load_scene("Episode2");
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), "Episode2");
        w.frame(kDt);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }

    /// Frames until scaled time has grown by `seconds`.
    void advance(double seconds) {
        double target = w.time().time + seconds;
        for (int n = 0; w.time().time + 1e-9 < target; ++n) {
            ASSERT_LT(n, 100000) << "scaled time hardly moves";
            w.frame(kDt);
        }
    }

    /// Runs frames until the active scene is `scene` (at most `max_frames`); true when it is.
    bool reaches(const std::string& scene, int max_frames = 600) {
        for (int i = 0; i < max_frames && w.active_scene().name() != scene; ++i) w.frame(kDt);
        return w.active_scene().name() == scene;
    }

    /// Puts an object's body at a point; the physics world takes it over at the next step.
    void move_to(const std::string& path, const Vec3& point) {
        object(path).transform().set_position(point);
        frames(3);
    }

    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    GameManager& manager() { return *object("Canvas").get_component<GameManager>(); }
    TimeScript& clock() { return *object("Canvas").get_component<TimeScript>(); }
    GameObject& vehicle(int n = 0) { return object("Limos/AutoMobile" + std::to_string(n)); }
    RigidBody& body(int n = 0) { return *vehicle(n).get_component<RigidBody>(); }
    int ad_requests() { return AdsManager::Instance() ? AdsManager::Instance()->interstitialRequests : -1; }
    std::string outcome() { return w.prefs().get_string(kGameOver, "<unset>"); }
    bool logged(const std::string& text) {
        for (const LogLine& l : log_lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    World w{FURROW_TEST_FIXTURES "/episode_play"};
};

}  // namespace furrow
