// The relays: the timed start relay, the named-load relay and the episode restart relay "temp",
// with their waits in scaled time and the fall-back to "Menu" for a scene the build lacks.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/preference_keys.hpp"
#include "core/scene_relays.hpp"
#include "scene_flow_world.hpp"

namespace furrow {
namespace {

using SceneRelaysTest = SceneFlowWorld;

// ---- timed start relay -------------------------------------------------------------------------

struct StartRelayCase {
    float animation_time;
    float time_scale;
    double real_seconds;  // until the load
};

void PrintTo(const StartRelayCase& c, std::ostream* os) {
    *os << "AnimationTime " << c.animation_time << " at time scale " << c.time_scale;
}

class StartRelayTiming : public SceneFlowWorld, public ::testing::WithParamInterface<StartRelayCase> {};

TEST_P(StartRelayTiming, LoadsSceneToLoadAnimationTimePlusAFifthOfASecondOfScaledTimeAfterItsFirstFrame) {
    const StartRelayCase& c = GetParam();
    w.time().time_scale = c.time_scale;
    auto* relay = w.create("ZelStartLoading")->add_component<ZelStartLoading>();
    relay->AnimationTime = c.animation_time;
    relay->SceneToLoad = "Garage";
    // The first frame schedules the load; the scene switches at the end of the frame it is due in.
    int frames = frames_until_scene_changes(2000);
    EXPECT_EQ(w.active_scene().name(), "Garage");
    EXPECT_NEAR((frames - 1) * kDt, c.real_seconds, 1.5 * kDt);
}

INSTANTIATE_TEST_SUITE_P(Timings, StartRelayTiming,
                         ::testing::Values(StartRelayCase{1.0f, 1.0f, 1.2},     // the default animation
                                           StartRelayCase{1.0f, 0.5f, 2.4},     // scaled time runs at half speed
                                           StartRelayCase{2.5f, 1.0f, 2.7},     // a longer animation
                                           StartRelayCase{0.0f, 1.0f, 0.2}));  // no animation at all

TEST_F(SceneRelaysTest, StartRelayDefaultsGoToTheAdTestMenu) {
    ZelStartLoading relay;
    EXPECT_EQ(relay.SceneToLoad, "MainMenu");
    EXPECT_FLOAT_EQ(relay.AnimationTime, 1.0f);
}

TEST_F(SceneRelaysTest, StartRelayStandsStillWhileTheSceneIsFrozen) {
    w.time().time_scale = 0.0f;
    w.create("ZelStartLoading")->add_component<ZelStartLoading>()->SceneToLoad = "Garage";
    EXPECT_EQ(frames_until_scene_changes(600), -1);
    w.time().time_scale = 1.0f;
    EXPECT_GT(frames_until_scene_changes(600), 0);
    EXPECT_EQ(w.active_scene().name(), "Garage");
}

// ---- named-load relay --------------------------------------------------------------------------

TEST_F(SceneRelaysTest, LoadLevelStoresTheNameAndGoesThroughTheRelaySceneToIt) {
    enter("Garage");
    ZelApplication::LoadLevel("AdsTestScene");
    EXPECT_EQ(w.prefs().get_string(kZelSceneToLoadName), "AdsTestScene") << "stored at once";
    // Two immediate loads: the relay scene at the end of this frame, the target after its first.
    EXPECT_EQ(run_scene_changes(2, 2), (std::vector<std::string>{"ZelInGameLoading", "AdsTestScene"}));
}

TEST_F(SceneRelaysTest, RelaySceneLoadsWhatTheStoreHoldsWhenItStarts) {
    // Whoever stored the name last decides, not who asked for the relay.
    ZelApplication::LoadLevel("AdsTestScene");
    w.prefs().set_string(kZelSceneToLoadName, "Garage");
    EXPECT_EQ(run_scene_changes(2, 2), (std::vector<std::string>{"ZelInGameLoading", "Garage"}));
}

struct RelayTargetCase {
    const char* stored;
    const char* scene_after;
    LogLevel level;      // of the line that reports the missing target
    const char* logged;  // "" when nothing is reported
};

void PrintTo(const RelayTargetCase& c, std::ostream* os) { *os << "stored \"" << c.stored << "\""; }

class RelayTarget : public SceneFlowWorld, public ::testing::WithParamInterface<RelayTargetCase> {};

TEST_P(RelayTarget, AMissingTargetIsReportedAndLeadsToMenu) {
    const RelayTargetCase& c = GetParam();
    if (*c.stored) w.prefs().set_string(kZelSceneToLoadName, c.stored);
    enter("ZelInGameLoading");
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), c.scene_after);
    if (*c.logged) {
        EXPECT_TRUE(logged(c.level, c.logged));
    }
    for (const LogLine& l : log_lines())
        EXPECT_TRUE(l.level != LogLevel::error || c.level == LogLevel::error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Targets, RelayTarget,
                         ::testing::Values(RelayTargetCase{"AdsTestScene", "AdsTestScene", LogLevel::info, ""},
                                           RelayTargetCase{"MainMenu", "MainMenu", LogLevel::info, ""},
                                           // Never stored: nothing was asked, so only a warning.
                                           RelayTargetCase{"", "Menu", LogLevel::warning, "no scene to load"},
                                           RelayTargetCase{"Episode9", "Menu", LogLevel::error, "'Episode9'"}));

// ---- episode restart relay ---------------------------------------------------------------------

struct RestartRelayCase {
    int episode;  // stored "CurrentEpisode"; 0 means never stored
    float time_scale;
    double real_seconds;  // from the load of "temp" to the next load
    const char* scene_after;
};

void PrintTo(const RestartRelayCase& c, std::ostream* os) {
    *os << "episode " << c.episode << " at time scale " << c.time_scale;
}

class RestartRelay : public SceneFlowWorld, public ::testing::WithParamInterface<RestartRelayCase> {};

TEST_P(RestartRelay, LoadsTheStoredEpisodeThreeSecondsOfScaledTimeAfterLoading) {
    const RestartRelayCase& c = GetParam();
    if (c.episode != 0) w.prefs().set_int(kCurrentEpisode, c.episode);
    w.time().time_scale = c.time_scale;
    w.load_scene("temp");
    w.frame(kDt);  // "temp" loads at the end of this frame, and its wait starts
    ASSERT_EQ(w.active_scene().name(), "temp");
    int frames = frames_until_scene_changes(2000);
    EXPECT_NEAR(frames * kDt, c.real_seconds, 1.5 * kDt);
    EXPECT_EQ(w.active_scene().name(), c.scene_after);
}

INSTANTIATE_TEST_SUITE_P(Episodes, RestartRelay,
                         ::testing::Values(RestartRelayCase{3, 1.0f, 3.0, "Episode3"},
                                           RestartRelayCase{3, 0.5f, 6.0, "Episode3"},
                                           RestartRelayCase{1, 1.0f, 3.0, "Episode1"},
                                           RestartRelayCase{6, 2.0f, 1.5, "Episode6"},
                                           RestartRelayCase{0, 1.0f, 3.0, "Menu"},    // never chosen
                                           RestartRelayCase{7, 1.0f, 3.0, "Menu"}));  // past the last one

TEST_F(SceneRelaysTest, RestartRelayWithoutAnEpisodeLogsAnErrorNamingTheMissingScene) {
    enter("temp");
    run_scene_changes(1, 400);
    EXPECT_EQ(w.active_scene().name(), "Menu");
    EXPECT_TRUE(logged(LogLevel::error, "'Episode0'"));
}

TEST_F(SceneRelaysTest, RestartRelayReadsTheEpisodeWhenItsWaitEndsNotWhenItLoads) {
    w.prefs().set_int(kCurrentEpisode, 2);
    enter("temp");
    w.prefs().set_int(kCurrentEpisode, 5);
    run_scene_changes(1, 400);
    EXPECT_EQ(w.active_scene().name(), "Episode5");
}

}  // namespace
}  // namespace furrow
