#pragma once
// The small episode fixture (tests/fixtures/episode_play) in a fresh world with an empty store, and
// the moves the episode tests share: entering the episode as a given episode number with a given
// vehicle, moving a body into a trigger, and running until the scene changes.

#include <gtest/gtest.h>

#include <string>

#include "core/preference_keys.hpp"
#include "episodes/game_manager.hpp"
#include "episodes/time_script.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/physics/rigid_body.hpp"

namespace furrow {

class EpisodeScene : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kDt = kDisplayFrame;

    EpisodeScene() : SceneFixture(FURROW_TEST_FIXTURES "/episode_play") {}

    /// Loads the fixture episode as episode `episode` with vehicle `vehicle` and runs its first frame.
    void enter(int episode = 2, int vehicle = 0) {
        w.prefs().set_int(kCurrentEpisode, episode);
        w.prefs().set_int(kAuto, vehicle);
        load("Episode2");
    }

    /// Puts an object's body at a point; the physics world takes it over at the next step.
    void move_to(const std::string& path, const Vec3& point) {
        object(path).transform().set_position(point);
        frames(3);
    }

    GameManager& manager() { return component<GameManager>("Canvas"); }
    TimeScript& clock() { return component<TimeScript>("Canvas"); }
    GameObject& vehicle(int n = 0) { return object("Limos/AutoMobile" + std::to_string(n)); }
    RigidBody& body(int n = 0) { return component<RigidBody>("Limos/AutoMobile" + std::to_string(n)); }
    std::string outcome() { return w.prefs().get_string(kGameOver, "<unset>"); }
};

}  // namespace furrow
