// The episode controller on the fixture episode: placing the chosen vehicle at a spawn point,
// episode 1's on-foot start and "enableTractor", the drop stops, pause and the leaving buttons.

#include <gtest/gtest.h>

#include <set>

#include "core/global.hpp"
#include "episode_scene.hpp"
#include "platform/screen_fader.hpp"
#include "platform/ui/text.hpp"
#include "vehicles/camera_dressing.hpp"

namespace furrow {
namespace {

// Enters the fixture episode under different episode numbers, then calls the controller or
// messages Canvas and reads back visibility, preferences, time scale, advert requests and the
// arrow's target. Episodes 2 and 3 start with driving, while episode 1 starts on foot and places
// its vehicle only on "enableTractor". Preferences written before an entry are still there when
// the scene starts, so tests seed stale values first to see which of them the controller resets
// and when.
class GameManagerTest : public EpisodeScene {
protected:
    Transform* arrow_target() { return object("Arrow").get_component<LookTar>()->_Tar.get(); }
};

TEST_F(GameManagerTest, PlacesTheChosenVehicleAtSpawnPointThreeFourOrFive) {
    std::set<int> drawn;
    // The vehicle cycles through 0, 1 and 2, eight entries each, while the spawn point is drawn.
    // If the draws are even and independent, 24 of them miss one of the three points in only about
    // 0.02 percent of runs, so the set check at the end is steady.
    for (int run = 0; run < 24; ++run) {
        enter(2, run % 3);
        int location = manager().location;
        ASSERT_GE(location, 3);
        ASSERT_LE(location, 5) << "child 6 is not a spawn point";
        drawn.insert(location);
        // The fixture numbers its spawn objects by location, so the drawn value names the object
        // to compare with.
        GameObject& spawn = object("Limos/Spawn" + std::to_string(location));
        EXPECT_TRUE(shown("Limos/AutoMobile" + std::to_string(run % 3)));
        EXPECT_FALSE(shown("Limos/AutoMobile" + std::to_string((run + 1) % 3)));
        EXPECT_NEAR(vehicle(run % 3).transform().position().x, spawn.transform().position().x, 1e-3);
        EXPECT_NEAR(vehicle(run % 3).transform().euler_angles().y, spawn.transform().euler_angles().y, 1e-2);
    }
    EXPECT_EQ(drawn, (std::set<int>{3, 4, 5})) << "each run draws anew";
}

TEST_F(GameManagerTest, PlacingClearsTheResultResetsThePedalAndPointsTheArrowAtThePickUp) {
    // Stale values from an earlier run: the result and the pedal must be reset on placing, while
    // the total must survive and appear as text.
    w.prefs().set_string(kGameOver, "Crashed");
    w.prefs().set_float(kRace, 1.0f);
    w.prefs().set_int(kTotalEarning, 4200);
    enter(2);
    EXPECT_EQ(outcome(), "");
    EXPECT_EQ(w.prefs().get_float(kRace), 0.0f);
    EXPECT_TRUE(shown("PickupStops/P0"));
    EXPECT_FALSE(shown("PickupStops/P1"));
    EXPECT_EQ(arrow_target(), &object("PickupStops/P0").transform());
    EXPECT_EQ(manager().StopTime.get(), &clock());
    EXPECT_EQ(object("Canvas/Total Earning Text").get_component<Text>()->text, "4200");
    EXPECT_TRUE(logged("current episode2"));
    EXPECT_FALSE(Global::Instance().isStopCheckingDistance);
}

TEST_F(GameManagerTest, TheSceneEmergesFromTheFadeOverFiveAndAHalfSeconds) {
    enter(2);
    ScreenFader* fader = ScreenFader::find();
    ASSERT_NE(fader, nullptr);
    EXPECT_GT(fader->alpha(), 0.95f);
    // Just past the 5.5 seconds of the fade, so the cover must be fully gone and not merely faint.
    advance(5.6);
    EXPECT_EQ(fader->alpha(), 0.0f);
}

// ---- episode 1 ---------------------------------------------------------------------------------

TEST_F(GameManagerTest, EpisodeOneWaitsOnFootUntilEnableTractor) {
    // A non-empty result is stored so that leaving it alone on foot can be told from clearing it
    // at the hand-over.
    w.prefs().set_string(kGameOver, "MissionCompleted");
    w.prefs().set_float(kRace, 1.0f);
    enter(1, 2);
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(shown("Limos/AutoMobile" + std::to_string(n)));
    EXPECT_TRUE(shown("Parked/T2"));
    EXPECT_FALSE(shown("Parked/T0"));
    EXPECT_EQ(outcome(), "MissionCompleted") << "the result is not cleared on foot";
    EXPECT_EQ(w.prefs().get_float(kRace), 0.0f) << "the driving controls start at rest, on foot too";
    EXPECT_EQ(arrow_target(), &object("trackerPos").transform()) << "the arrow shows the way to the tractor";

    w.prefs().set_float(kRace, 1.0f);  // taking the tractor resets the pedal again
    object("Canvas").send_message("enableTractor");
    EXPECT_TRUE(shown("Limos/AutoMobile2"));
    EXPECT_FALSE(shown("Parked/T2"));
    EXPECT_TRUE(shown("Driving"));
    EXPECT_FALSE(shown("OnFoot"));
    EXPECT_FALSE(shown("trackerPos"));
    EXPECT_EQ(outcome(), "");
    EXPECT_EQ(w.prefs().get_float(kRace), 0.0f);
    // Taking the tractor goes through the same placing as the other episodes, so the same range of
    // spawn points applies.
    EXPECT_GE(manager().location, 3);
    EXPECT_LE(manager().location, 5);
    EXPECT_EQ(arrow_target(), &object("PickupStops/P0").transform());
}

TEST_F(GameManagerTest, TakingTheTractorCoversTheScreenBrieflyThenUncoversIt) {
    enter(1);
    // Long enough for the opening fade of 5.5 seconds to end, so any cover seen afterwards belongs
    // to the hand-over.
    advance(6.0);
    ScreenFader* fader = ScreenFader::find();
    ASSERT_EQ(fader->alpha(), 0.0f);
    object("Canvas").send_message("enableTractor");
    advance(0.25);
    EXPECT_GT(fader->alpha(), 0.9f);
    // Together with the quarter second above this makes 4.85 seconds, by which the cover must have
    // cleared completely.
    advance(4.6);
    EXPECT_EQ(fader->alpha(), 0.0f);
}

TEST_F(GameManagerTest, PauseInEpisodeOneShrinksBothJoysticksAndContinueRestoresUnitScale) {
    enter(1);
    // Counted before the call and compared as a difference, so requests made while entering do not
    // matter.
    int requests = ad_requests();
    manager()._Pause();
    EXPECT_EQ(w.time().time_scale, 0.0f);
    EXPECT_TRUE(shown("Canvas/Pause"));
    EXPECT_EQ(object("MobileJoystick").transform().local_scale(), Vec3(0.0f));
    EXPECT_EQ(object("MobileJoystick (1)").transform().local_scale(), Vec3(0.0f));
    EXPECT_TRUE(shown("MobileJoystick")) << "they vanish but stay active";
    EXPECT_EQ(ad_requests(), requests + 1);
    manager()._Continue();
    EXPECT_EQ(w.time().time_scale, 1.0f);
    EXPECT_FALSE(shown("Canvas/Pause"));
    // Continue writes a scale of 1 rather than the one before the pause: the fixture's joysticks
    // start at 0.5 and 2.0, as the next two tests show.
    EXPECT_EQ(object("MobileJoystick").transform().local_scale(), Vec3(1.0f));
    EXPECT_EQ(object("MobileJoystick (1)").transform().local_scale(), Vec3(1.0f));
}

TEST_F(GameManagerTest, PauseWhileDrivingSkipsTheJoystickHiddenWithTheWalker) {
    enter(1);
    object("Canvas").send_message("enableTractor");
    int requests = ad_requests();
    manager()._Pause();
    EXPECT_EQ(ad_requests(), requests + 1);
    EXPECT_EQ(object("MobileJoystick (1)").transform().local_scale(), Vec3(0.0f));
    // Taking the tractor hid this joystick along with the walker, so the pause passes it over and
    // it keeps the fixture's 0.5.
    EXPECT_EQ(object("MobileJoystick").transform().local_scale(), Vec3(0.5f));
}

TEST_F(GameManagerTest, PauseInOtherEpisodesLeavesTheJoysticksAlone) {
    enter(3);
    manager()._Pause();
    EXPECT_EQ(object("MobileJoystick (1)").transform().local_scale(), Vec3(2.0f));
    float left = clock().time;
    frames(10);
    EXPECT_EQ(clock().time, left) << "the clock stands still while paused";
}

// ---- stops and buttons -------------------------------------------------------------------------

TEST_F(GameManagerTest, SetDropStopShowsTheStopNumberedByThePointsReachedAndKeepsEarlierOnes) {
    enter(2);
    // Going from 1 straight to 3 shows that the stop is picked by this number and not by counting
    // calls: D2 stays hidden, and D1 is not hidden again when D3 appears.
    manager().pointNumber = 1;
    manager().Set_Drop_Stop();
    manager().pointNumber = 3;
    manager().Set_Drop_Stop();
    EXPECT_EQ(manager()._Station_Drop_Flag, 3);
    EXPECT_TRUE(shown("DropStops/D1"));
    EXPECT_TRUE(shown("DropStops/D3"));
    EXPECT_FALSE(shown("DropStops/D2"));
    EXPECT_EQ(arrow_target(), &object("DropStops/D3").transform());
}

TEST_F(GameManagerTest, RestartRelaysToTheSameEpisodeWithANewDrawAndAnEmptyResult) {
    enter(2);
    // Pausing first stops time, so the scale of 1 below must come from the restart. The advert
    // count is taken after it because the pause makes a request of its own.
    manager()._Pause();
    int requests = ad_requests();
    manager()._Restart();
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_EQ(w.time().time_scale, 1.0f);
    EXPECT_EQ(ad_requests(), requests + 1);
    ASSERT_TRUE(reaches("temp", 5));
    // Written while the relay is active, after the restart has done its part, so the empty result
    // at the end proves that the newly entered episode clears it.
    w.prefs().set_string(kGameOver, "Crashed");
    ASSERT_TRUE(reaches("Episode2", 400));
    frames(1);
    EXPECT_EQ(outcome(), "");
}

TEST_F(GameManagerTest, MenuLeavesAtNormalSpeedWithoutAnAdvert) {
    enter(2);
    manager()._Pause();
    // Taken after the pause, whose own request would otherwise look like one made by leaving.
    int requests = ad_requests();
    manager()._Menu();
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_EQ(w.time().time_scale, 1.0f);
    EXPECT_EQ(ad_requests(), requests);
    EXPECT_TRUE(reaches("Menu", 5));
}

TEST_F(GameManagerTest, HideDescHidesTheDescription) {
    enter(2);
    manager().hideDesc();
    EXPECT_FALSE(shown("Canvas/Desc"));
}

}  // namespace
}  // namespace furrow
