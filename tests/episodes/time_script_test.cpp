// The episode clock: its display rounding, counting in scaled time, and the one-time hand-off to
// the results scene when it runs out.

#include <gtest/gtest.h>

#include "episode_scene.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

// Checks a countdown at two levels: a table feeds seconds straight into the text function, and a
// fixture runs the clock inside an entered episode. The episode tests overwrite the remaining time
// to bring the end near, then step single frames and read the display, the stored outcome and the
// scene loading.
struct RoundCase {
    float seconds;
    const char* shown;
};

class ClockText : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ClockText, RoundsToTheNearestWholeSecondHalvesToEven) {
    EXPECT_EQ(clock_text(GetParam().seconds), GetParam().shown);
}

// 2.5 and 3.5 together pin the rule: rounding halves up would turn 2.5 into 3, and cutting off the
// fraction would turn 3.5 into 3.
INSTANTIATE_TEST_SUITE_P(Seconds, ClockText,
                         ::testing::Values(RoundCase{2.5f, "2"}, RoundCase{3.5f, "4"}, RoundCase{0.5f, "0"},
                                           RoundCase{1.5f, "2"}, RoundCase{0.4f, "0"}, RoundCase{2.6f, "3"},
                                           RoundCase{99.4f, "99"}, RoundCase{100.0f, "100"}));

class TimeScriptTest : public EpisodeScene {
protected:
    std::string display() { return object("Canvas/Clock").get_component<Text>()->text; }
};

TEST_F(TimeScriptTest, CountsDownInScaledTime) {
    enter(2);
    float start = clock().time;
    advance(1.0);
    EXPECT_NEAR(clock().time, start - 1.0f, 0.02f);
    w.time().time_scale = 0.0f;
    frames(30);
    EXPECT_NEAR(clock().time, start - 1.0f, 0.02f);
}

TEST_F(TimeScriptTest, BelowHalfASecondItShowsZero) {
    enter(2);
    // Rounds to 0 with time still left, so a displayed zero must not end the episode.
    clock().time = 0.4f;
    w.frame(kDt);
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(outcome(), "");
}

TEST_F(TimeScriptTest, ItHandsOffInTheFrameItReachesZero) {
    enter(2);
    clock().time = 0.01f;
    w.frame(kDt);
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(outcome(), "Crashed");
    // The default of -1 tells a stored 0 from a key never written.
    EXPECT_EQ(w.prefs().get_int(kEarning, -1), 0);
    EXPECT_TRUE(w.loading());
    EXPECT_TRUE(reaches("GameOver", 200));
}

TEST_F(TimeScriptTest, TheHandOffStartsOnce) {
    enter(2);
    clock().time = 0.01f;
    w.frame(kDt);
    ASSERT_EQ(outcome(), "Crashed");
    // A second hand-off would store the outcome again.
    w.prefs().set_string(kGameOver, "later");
    w.frame(kDt);
    w.frame(kDt);
    EXPECT_EQ(outcome(), "later");
    // The time was not reset, so the condition for a hand-off still held in both extra frames.
    EXPECT_LE(clock().time, 0.0f);
}

TEST_F(TimeScriptTest, PlayButtonSetsCheck) {
    enter(2);
    clock().OnPlyButtonClick();
    EXPECT_TRUE(clock().Check);
}

}  // namespace
}  // namespace furrow
