// The results scene "GameOver" of the build: the panels by the stored outcome, the unlock of the
// next episode, Next only where another episode follows, the earnings texts and the buttons.

#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "core/preference_keys.hpp"
#include "episodes/game_over.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Loads the build's results scene on chosen stored values and checks what it shows, unlocks and
// requests. The show helper writes the preferences and creates the ad object before loading,
// because the scene works from what is stored when it starts. The table covers what loading alone
// does; the other tests check the earnings texts or call a button's handler and follow the scene
// change it causes.
class GameOverTest : public ::testing::Test, public SceneFixture {
protected:

    void show(const std::string& outcome, int current, int unlocked, int earning = 0, int total = 0) {
        // An ad object from an earlier scene, as in the game.
        GameObject* ads = w.create("AdsManager");
        ads->add_component<AdsManager>();
        w.prefs().set_string(kGameOver, outcome);
        w.prefs().set_int(kCurrentEpisode, current);
        w.prefs().set_int(kUnlockedEpisodes, unlocked);
        w.prefs().set_int(kEarning, earning);
        w.prefs().set_int(kTotalEarning, total);
        load("GameOver");
    }
    bool next_on() { return component<Button>("Canvas/Panel/Next").interactable; }
    std::string text(const std::string& path) { return component<Text>(path).text; }
    GameOver& results() { return component<GameOver>("Canvas"); }
    // Gives the change ten frames and, on failure, prints the scene that was active instead.
    void run_until_scene(const std::string& scene) { EXPECT_TRUE(reaches(scene, 10)) << w.active_scene().name(); }

    static constexpr float kDt = kDisplayFrame;
};

// The first three values are the stored state and the rest is what loading must leave behind; ads
// counts requests made before a button is used.
struct ResultCase {
    const char* outcome;
    int current, unlocked;
    int unlocked_after;
    bool next;
    bool completed, failed;
    int ads;
};

class Results : public GameOverTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Results, PanelsUnlockAndNext) {
    const ResultCase& c = GetParam();
    show(c.outcome, c.current, c.unlocked);
    EXPECT_EQ(w.prefs().get_int(kUnlockedEpisodes), c.unlocked_after);
    EXPECT_EQ(next_on(), c.next);
    EXPECT_EQ(shown("Canvas/Panel/Completed"), c.completed);
    EXPECT_EQ(shown("Canvas/Panel/Failed"), c.failed);
    EXPECT_EQ(ad_requests(), c.ads);
}

// Success raises the unlocked number only when the newest episode was played: 3 of 3 gives 4, 2 of
// 5 stays 5, and 20 is the ceiling. Next needs the current episode to be below the unlocked number
// after that, and a following scene to exist: a crash at 3 of 3 leaves it off, one at 2 of 4
// leaves it on, and 6 of 6 unlocks 7 but has nowhere to go.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Results,
    ::testing::Values(ResultCase{"MissionCompleted", 3, 3, 4, true, true, false, 1},      // the newest: next opens
                      ResultCase{"MissionCompleted", 1, 1, 2, true, true, false, 1},
                      ResultCase{"MissionCompleted", 2, 5, 5, true, true, false, 1},      // an older one
                      ResultCase{"MissionCompleted", 6, 6, 7, false, true, false, 1},     // no Episode7 in the build
                      ResultCase{"MissionCompleted", 19, 19, 20, false, true, false, 1},  // unlocks to 20 all the same
                      ResultCase{"MissionCompleted", 20, 20, 20, false, true, false, 1},  // 20 stays 20
                      ResultCase{"Crashed", 3, 3, 3, false, false, true, 0},
                      ResultCase{"Crashed", 2, 4, 4, true, false, true, 0},
                      ResultCase{"", 3, 3, 3, false, false, false, 0},
                      ResultCase{"Paused", 2, 4, 4, true, false, false, 0}));

TEST_F(GameOverTest, ShowsThisRunsEarningsAndTheTotal) {
    // Two different amounts, so texts wired to each other's value would fail.
    show("MissionCompleted", 2, 2, 1200, 5400);
    EXPECT_EQ(text("Canvas/Panel/EarningRow/Value"), "1200");
    EXPECT_EQ(text("Canvas/Panel/TotalRow/Value"), "5400");
}

TEST_F(GameOverTest, ACrashShowsTheStoredEarnings) {
    show("Crashed", 2, 2, 0, 300);
    EXPECT_EQ(text("Canvas/Panel/EarningRow/Value"), "0");
    EXPECT_EQ(text("Canvas/Panel/TotalRow/Value"), "300");
}

TEST_F(GameOverTest, MenuLeavesWithAnAdvert) {
    show("Crashed", 2, 2);
    results().Menu();
    EXPECT_TRUE(shown("Canvas/Loading"));
    // A crash makes no request on loading, so this one comes from the Menu button.
    EXPECT_EQ(ad_requests(), 1);
    run_until_scene("Menu");
}

TEST_F(GameOverTest, RestartReplaysTheEpisodeThroughTheRelayAtNormalSpeed) {
    show("Crashed", 2, 2);
    // Time is stopped by hand so that the scale of 1 below can only be set by the restart.
    w.time().time_scale = 0.0f;
    results().Restart();
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_EQ(w.time().time_scale, 1.0f);
    EXPECT_EQ(ad_requests(), 0);
    run_until_scene("temp");
    // The relay picks the episode from this number, so a replay must leave it unchanged.
    EXPECT_EQ(w.prefs().get_int(kCurrentEpisode), 2);
}

TEST_F(GameOverTest, NextRaisesTheEpisodeAndRelays) {
    show("MissionCompleted", 2, 2);
    results()._Next_Episode();
    EXPECT_TRUE(shown("Canvas/Loading"));
    // Raised before the relay runs, since the relay loads whichever episode is stored: 2 becomes 3
    // here and Episode3 follows.
    EXPECT_EQ(w.prefs().get_int(kCurrentEpisode), 3);
    EXPECT_EQ(ad_requests(), 2);  // the success screen's and the next episode's
    run_until_scene("temp");
    // The relay holds for a while, so up to 240 frames are allowed. The loop stops as soon as the
    // scene changes, and if it never does, the check below names the scene it stuck in.
    for (int i = 0; i < 240 && w.active_scene().name() == "temp"; ++i) w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "Episode3");
}

}  // namespace
}  // namespace furrow
