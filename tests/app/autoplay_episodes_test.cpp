// The episodes' autoplay: episode numbers of scene names, a missing plan, and a run whose first
// episode is lost, so that the next is entered through the restart relay and the exit is 1.

#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay_episodes.hpp"
#include "app/game_types.hpp"
#include "episodes/episode_flow.hpp"

namespace furrow {
namespace {

TEST(EpisodeNumber, IsTheNumberAfterEpisodeOrZero) {
    const std::pair<const char*, int> cases[] = {{"Episode1", 1},   {"Episode6", 6},        {"Episode12", 12},
                                                 {"Episode", 0},    {"Episode0", 0},        {"Episode01", 0},
                                                 {"episode1", 0},   {"Episode1x", 0},       {"MainGameplay", 0},
                                                 {"Episode-1", 0},  {"Episode99999999999", 0}};
    for (auto [scene, n] : cases) EXPECT_EQ(episode_number(scene), n) << scene;
}

class EpisodeAutoplay : public ::testing::Test {
protected:
    EpisodeAutoplay() {
        register_game_types();
        options.game.asset_dir = FURROW_TEST_FIXTURES "/episode_play";
    }
    EpisodeAutoplayOptions options;
    std::ostringstream out, err;
    std::vector<EpisodeAutoplayResult> rows;
};

TEST_F(EpisodeAutoplay, AMissingPlanIsNamedAndNothingRuns) {
    options.episodes = {2, 3};
    EXPECT_EQ(run_episode_autoplay(options, out, err, &rows), 2);
    EXPECT_NE(err.str().find("Episode3.json"), std::string::npos) << err.str();
    EXPECT_TRUE(rows.empty());
}

// The fixture's plan only waits, so the episode's clock runs out: a crash.
TEST_F(EpisodeAutoplay, ALostEpisodeFailsTheRunAndTheNextIsEnteredThroughTheRelay) {
    options.episodes = {2, 2};
    EXPECT_EQ(run_episode_autoplay(options, out, err, &rows), 1) << out.str() << err.str();
    ASSERT_EQ(rows.size(), 2u);
    for (const EpisodeAutoplayResult& r : rows) {
        EXPECT_EQ(r.episode, "Episode2");
        EXPECT_EQ(r.result, "failed");
        EXPECT_EQ(r.earnings, 0);
        EXPECT_NEAR(r.clock, 100.0f, 0.05f);
        EXPECT_NEAR(r.game_time, 100.0, 0.1);
    }
    EXPECT_EQ(rows[0].note, "");
    EXPECT_EQ(rows[1].note, "entered through temp: the last episode was not won");
    EXPECT_NE(out.str().find("Episode2   failed"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace furrow
