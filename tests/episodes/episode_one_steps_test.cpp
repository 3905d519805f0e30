// Episode 1's story steps: the walker reaching the tractor, the tool stop near route point "1",
// and lowering the tool with the held button.

#include <gtest/gtest.h>

#include "core/global.hpp"
#include "episode_scene.hpp"
#include "episodes/episode_one_steps.hpp"

namespace furrow {
namespace {

// Plays the fixture episode as episode 1 up to its story steps and reads the effect from which
// objects show, the body's kinematic flag, the log and the tool's angle. Most tool tests start
// from at_tool_stop, which enters on foot, hands the tractor over and then parks it a distance
// along x from the route point. ToolStop shares the helpers but does its own setup, because its
// cases also vary the episode and the flag kept in Global.
class EpisodeOneStepsTest : public EpisodeScene {
protected:
    const Vec3 kFirstPoint{-1000, 0, -500};

    toolcontrol& tool_button() { return *object("Canvas/ToolButton").get_component<toolcontrol>(); }
    float roll() { return object("Limos/AutoMobile0/Tool").transform().euler_angles().z; }
    /// Episode 1 with the tractor taken and parked `distance` m from route point "1".
    void at_tool_stop(float distance) {
        enter(1, 0);
        object("Canvas").send_message("enableTractor");
        // Moved only after the hand-over, because "enableTractor" itself puts the vehicle at a
        // spawn point and would overwrite this position.
        vehicle().transform().set_position(kFirstPoint + Vec3(distance, 0, 0));
        frames(1);
    }
};

TEST_F(EpisodeOneStepsTest, TheWalkerReachingTheTractorHandsItOver) {
    enter(1, 1);
    ASSERT_FALSE(shown("Limos/AutoMobile1"));
    move_to("Person", {-600, 0, 0});
    EXPECT_TRUE(shown("Limos/AutoMobile1"));
}

TEST_F(EpisodeOneStepsTest, AnythingElseAtTheTractorChangesNothing) {
    enter(1, 1);
    // Same spot as in the test above, so the tag is the only thing that can make the difference.
    object("Person").set_tag("Untagged");
    move_to("Person", {-600, 0, 0});
    EXPECT_FALSE(shown("Limos/AutoMobile1"));
}

TEST_F(EpisodeOneStepsTest, WithinFortyMetresOfPointOneTheTractorIsHeldAndTheToolButtonShows) {
    at_tool_stop(39.5f);
    EXPECT_TRUE(shown("Canvas/ToolButton"));
    EXPECT_TRUE(body().is_kinematic);
    EXPECT_TRUE(logged("distance"));
}

struct StopCase {
    const char* what;
    int episode;
    float distance;
    bool stop_checking;
    bool held;
};

class ToolStop : public EpisodeOneStepsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ToolStop, HoldsTheTractorOnlyInEpisodeOneNearPointOneBeforeTheToolIsDown) {
    const StopCase& c = GetParam();
    w.prefs().set_int(kCurrentEpisode, c.episode);
    enter(c.episode, 0);
    if (c.episode == 1) object("Canvas").send_message("enableTractor");
    Global::Instance().isStopCheckingDistance = c.stop_checking;
    vehicle().transform().set_position(kFirstPoint + Vec3(c.distance, 0, 0));
    frames(2);
    EXPECT_EQ(shown("Canvas/ToolButton"), c.held) << c.what;
    EXPECT_EQ(body().is_kinematic, c.held) << c.what;
}

// Each later row changes one condition of the first. 39.5 m holds the tractor in the test above
// and 40.0 m does not, so the limit itself counts as outside.
INSTANTIATE_TEST_SUITE_P(Cases, ToolStop,
                         ::testing::Values(StopCase{"near", 1, 10.0f, false, true},
                                           StopCase{"at 40 m", 1, 40.0f, false, false},
                                           StopCase{"another episode", 2, 10.0f, false, false},
                                           StopCase{"tool already down", 1, 10.0f, true, false}));

TEST_F(EpisodeOneStepsTest, WithoutPointOneThereIsNoToolStop) {
    // Starting at 60 m keeps the stop from triggering before the point is hidden; the vehicle is
    // then put exactly on it, where only the missing point can prevent the hold.
    at_tool_stop(60.0f);
    object("Route/1").set_active(false);
    vehicle().transform().set_position(kFirstPoint);
    frames(2);
    EXPECT_FALSE(shown("Canvas/ToolButton"));
}

TEST_F(EpisodeOneStepsTest, HoldingTheButtonLowersTheToolAFifthOfADegreeAFrameThenFreesTheTractor) {
    at_tool_stop(10.0f);
    ASSERT_TRUE(body().is_kinematic);
    tool_button().toolbtnPresseddownstate();
    frames(10);
    // Ten frames of 0.2 from 334 give 336.0; the quarter-second frame below adds one more 0.2, not
    // a larger share.
    EXPECT_NEAR(tool_button().temp, 336.0f, 1e-3);
    EXPECT_NEAR(roll(), 336.0f, 0.01f);
    // Per frame, not per second: longer frames lower it no faster.
    w.frame(0.25f);
    EXPECT_NEAR(tool_button().temp, 336.2f, 1e-3);
    tool_button().toolbtnPressedupstate();
    frames(20);
    EXPECT_NEAR(tool_button().temp, 336.2f, 1e-3) << "releasing pauses the tool";

    tool_button().toolbtnPresseddownstate();
    int held = 0;
    // The cap of 400 ends the loop if the tool never finishes, so the count check fails instead of
    // the test hanging.
    while (!tool_button().isonce && held < 400) {
        w.frame(kDt);
        ++held;
    }
    // Eleven frames have already brought it to 336.2, and 110 more give 336.2 + 22.0 = 358.2, just
    // past 358.
    EXPECT_NEAR(held, 110, 2) << "about 121 frames from 334 in all";
    EXPECT_GT(roll(), 358.0f);
    EXPECT_TRUE(Global::Instance().isStopCheckingDistance);
    EXPECT_FALSE(shown("Canvas/ToolButton"));
    EXPECT_FALSE(body().is_kinematic);
    EXPECT_TRUE(logged("inside stop checking distance"));
    frames(5);
    EXPECT_FALSE(body().is_kinematic) << "the distance check stays off";
}

TEST_F(EpisodeOneStepsTest, AToolAtOrAbove359DoesNotMove) {
    at_tool_stop(10.0f);
    // The angle counter and the object's rotation are separate state, so both are set by hand. At
    // 359 the counter stands still and the finishing step does not run either, which leaves the
    // tractor held.
    tool_button().temp = 359.0f;
    object("Limos/AutoMobile0/Tool").transform().set_euler_angles({359.8f, 231.64f, 359.2f});
    tool_button().toolbtnPresseddownstate();
    frames(10);
    EXPECT_EQ(tool_button().temp, 359.0f);
    EXPECT_FALSE(tool_button().isonce);
    EXPECT_TRUE(body().is_kinematic);
}

}  // namespace
}  // namespace furrow
