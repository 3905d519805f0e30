// What ends a run as a crash, the barrier pole, the arrival, and the rule that the first
// hand-off of a run decides its outcome.

#include <gtest/gtest.h>

#include "episode_scene.hpp"
#include "episodes/hazards.hpp"
#include "episodes/tractor_location.hpp"
#include "platform/effects/animation.hpp"
#include "platform/physics/primitive_colliders.hpp"

namespace furrow {
namespace {

class HazardsTest : public EpisodeScene {
protected:
    void SetUp() override {
        // Neither amount is zero, so a test can tell a pref that was cleared from one left alone.
        // Both are stored before the episode is entered.
        w.prefs().set_int(kEarning, 1500);  // the pay of an earlier win
        w.prefs().set_int(kTotalEarning, 2000);
        enter(2);
    }
    /// Drives the vehicle at `speed` along +x from `from`.
    void drive_from(const Vec3& from, float speed) {
        vehicle().transform().set_position(from);
        // A velocity makes the body travel into the obstacle, so the hit comes from the physics
        // step and not from being placed inside it.
        body().set_velocity({speed, 0, 0});
    }
    Animation& pole() { return *object("Barrier/Pole").get_component<Animation>(); }
    TRACTOR_LOCATION& arrival() { return *object("ArrivalArea/Arrival").get_component<TRACTOR_LOCATION>(); }
};

TEST_F(HazardsTest, TouchingSomethingTaggedDangerIsACrash) {
    drive_from({-106, 0, 0}, 6.0f);
    frames(60);
    EXPECT_EQ(outcome(), "Crashed");
    EXPECT_EQ(w.prefs().get_int(kEarning), 0);
    EXPECT_EQ(w.prefs().get_int(kTotalEarning), 2000);
    EXPECT_TRUE(reaches("GameOver", 200));
}

TEST_F(HazardsTest, TouchingAnUntaggedWallChangesNothing) {
    // Same start x and speed as the danger test, but at z = 50 and for 90 frames in place of 60,
    // so the missing crash is not for want of time.
    drive_from({-106, 0, 50}, 6.0f);
    frames(90);
    EXPECT_EQ(outcome(), "");
    EXPECT_FALSE(w.loading());
}

TEST_F(HazardsTest, TheUndersideOutOfBoundsIsACrashThatClearsTheEarnings) {
    move_to("Limos/AutoMobile0", {-200, 0, 0});
    EXPECT_EQ(outcome(), "Crashed");
    EXPECT_EQ(w.prefs().get_int(kEarning), 0) << "the failure panel must not show the last win's pay";
    EXPECT_TRUE(reaches("GameOver", 200));
}

// The person goes to the same spot that makes the vehicle crash in the test above, so the two
// tests differ in which collider enters.
TEST_F(HazardsTest, OnlyTheUndersideIsOutOfBounds) {
    // The person's capsule is neither the vehicle's underside nor tagged so.
    move_to("Person", {-200, 0, 0});
    EXPECT_EQ(outcome(), "");
}

TEST_F(HazardsTest, OnlyTheUndersideLiftsThePole) {
    // The person goes first: once the vehicle has started PoleUp, this check could no longer tell
    // who started it.
    move_to("Person", {-300, 0, 0});
    EXPECT_FALSE(pole().is_playing("PoleUp"));
    move_to("Limos/AutoMobile0", {-300, 0, 0});
    EXPECT_EQ(pole().current_clip(), "PoleUp");
    EXPECT_TRUE(pole().is_playing("PoleUp"));
}

TEST_F(HazardsTest, ArrivalParksTheVehicleHoldsItASecondThenHandsOverASuccess) {
    w.prefs().set_float(kRace, 1.0f);
    // Enters off centre at x -401, z 1; the checks below expect the arrival to have moved it to x
    // -400, z 5 and turned it to 90 degrees.
    move_to("Limos/AutoMobile0", {-401, 0, 1});
    EXPECT_EQ(w.prefs().get_float(kRace), 0.0f);
    EXPECT_TRUE(arrival().isCheck);
    EXPECT_TRUE(shown("ArrivalCam"));
    EXPECT_FALSE(shown("Minimap"));
    EXPECT_TRUE(shown("ArrivalArea/Celebration"));
    EXPECT_FALSE(object("ArrivalArea/Arrival").get_component<BoxCollider>()->enabled());
    EXPECT_NEAR(vehicle().transform().position().z, 5.0f, 0.05f);
    EXPECT_NEAR(vehicle().transform().position().x, -400.0f, 0.05f);
    EXPECT_NEAR(vehicle().transform().euler_angles().y, 90.0f, 0.1f);
    EXPECT_EQ(body().constraints(), 10);
    EXPECT_EQ(outcome(), "");

    // 0.9 s falls short of the one-second hold; the further 0.15 s makes 1.05 s and passes it, so
    // the release and the hand-off are pinned between the two.
    advance(0.9);
    EXPECT_EQ(body().constraints(), 10);
    EXPECT_EQ(outcome(), "");
    advance(0.15);
    EXPECT_EQ(body().constraints(), 0);
    EXPECT_EQ(outcome(), "MissionCompleted");
    // The 700 replaces the earlier 1500 and is added to the total: 2000 + 700 = 2700.
    EXPECT_EQ(w.prefs().get_int(kEarning), 700);
    EXPECT_EQ(w.prefs().get_int(kTotalEarning), 2700);
    EXPECT_TRUE(reaches("GameOver", 200));
}

TEST_F(HazardsTest, TheArrivalFiresOnce) {
    move_to("Limos/AutoMobile0", {-401, 0, 1});
    move_to("Limos/AutoMobile0", {-300, 0, 0});
    // Set again so that a second firing would show as a reset to 0; a second parking would also
    // pull x back to -400.
    w.prefs().set_float(kRace, 1.0f);
    move_to("Limos/AutoMobile0", {-401, 0, 1});
    EXPECT_EQ(w.prefs().get_float(kRace), 1.0f) << "a second entry changes nothing";
    EXPECT_NEAR(vehicle().transform().position().x, -401.0f, 0.05f);
}

TEST_F(HazardsTest, OnlyThePlayerArrives) {
    move_to("Person", {-401, 0, 1});
    EXPECT_FALSE(arrival().isCheck);
    EXPECT_TRUE(object("ArrivalArea/Arrival").get_component<BoxCollider>()->enabled());
}

// ---- the first hand-off decides ----------------------------------------------------------------

TEST_F(HazardsTest, ACrashAfterASuccessChangesNothing) {
    move_to("Limos/AutoMobile0", {-401, 0, 1});
    advance(1.05);
    ASSERT_EQ(outcome(), "MissionCompleted");
    // The old scene must still be active, or the late crash would not fall between the hand-off
    // and the results scene.
    ASSERT_EQ(w.active_scene().name(), "Episode2");
    object("Limos/AutoMobile0").get_component<collision>()->Restart();
    EXPECT_EQ(outcome(), "MissionCompleted");
    EXPECT_EQ(w.prefs().get_int(kEarning), 700);
    ASSERT_TRUE(reaches("GameOver", 200));
    EXPECT_EQ(outcome(), "MissionCompleted");
}

TEST_F(HazardsTest, ASuccessAfterACrashChangesNothing) {
    move_to("Limos/AutoMobile0", {-401, 0, 1});
    advance(0.5);
    clock().time = 0.01f;  // the clock runs out during the arrival's second
    frames(2);
    ASSERT_EQ(outcome(), "Crashed");
    // 0.5 s plus 0.6 s passes the one-second hold, so the arrival does finish: the body is
    // released, yet the outcome and the earnings stay those of the crash.
    advance(0.6);  // the arrival's second is over while the results scene still loads
    ASSERT_EQ(w.active_scene().name(), "Episode2");
    EXPECT_EQ(body().constraints(), 0);
    ASSERT_TRUE(reaches("GameOver", 200));
    EXPECT_EQ(outcome(), "Crashed");
    EXPECT_EQ(w.prefs().get_int(kEarning), 0);
    EXPECT_EQ(w.prefs().get_int(kTotalEarning), 2000) << "no pay for a crashed run";
}

}  // namespace
}  // namespace furrow
