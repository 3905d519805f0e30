// The level clock: its display, its two interstitial requests, the end of the level, its
// controls, and the per-level times of the real level scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_scene.hpp"
#include "levels/digital_timer.hpp"
#include "platform/log.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// ---- the display -------------------------------------------------------------------------------

struct FormatCase {
    float current_time;
    const char* text;
};

TEST(DigitalTimeFormat, ShowsTheSixtiethsAsMinutesAndSeconds) {
    const FormatCase cases[] = {
        {18000.0f, "05:00"},  // a five-minute level
        {12000.0f, "03:20"},  // two thirds left
        {6000.0f, "01:40"},   // one third left
        {17999.0f, "04:59"},
        {3599.0f, "00:59"},
        {60.0f, "00:01"},
        {59.0f, "00:00"},
        {59.9996f, "00:01"},  // rounded to the millisecond first
        {0.0f, "00:00"},
        {-4.0f, "00:00"},     // where a five-minute level ends
        {-6.9f, "00:00"},     // the lowest a last tick can leave
        {86400.0f, "00:00"},  // 24 minutes wrap to nothing
        {90000.0f, "01:00"},  // 25 minutes show as one
    };
    for (const FormatCase& c : cases) EXPECT_EQ(format_digital_time(c.current_time), c.text) << c.current_time;
}

// ---- a clock run -------------------------------------------------------------------------------

// A timer with a level controller and its dialogs, started by activating it.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() : w(FURROW_TEST_FIXTURES "/levels") {
        register_game_types();
        log_clear();
    }

    void start(float max_time) {
        w.load_scene("Clock");
        w.frame(kDt);  // the load happens at the end of this frame
        GameObject* object = w.find_path("Timer", true);
        ASSERT_NE(object, nullptr);
        object->get_component<DigitalTimer>()->MaxTime = max_time;
        object->set_active(true);
        w.frame(kDt);  // its first frame
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }
    DigitalTimer& timer() { return *w.find("Timer")->get_component<DigitalTimer>(); }
    std::string shown() { return w.find("Canvas/TimerText")->get_component<Text>()->text; }
    int requests() { return AdsManager::Instance()->interstitialRequests; }
    bool fail_dialog_shown() { return w.find_path("Canvas/Fail", true)->active_in_hierarchy(); }

    World w;
};

struct ClockCase {
    float max_time;
    const char* start_text;
    std::vector<std::string> request_texts;  // what the clock shows as each request is made
    int ticks;                               // until the level is lost
    float end_time;
    int ads_required_time_at_end;
    int ads_counter_at_end;
};

class ClockRun : public ClockTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockRun, CountsDownRequestsTwiceAndLosesTheLevelAtZero) {
    const ClockCase& c = GetParam();
    start(c.max_time);
    EXPECT_EQ(shown(), c.start_text);
    EXPECT_EQ(timer().adsRequiredTime, static_cast<int>(c.max_time * 2.0f / 3.0f / 60.0f));

    std::vector<std::string> request_texts;
    int ticks = 0;
    float before = timer().CurrentTime;
    int made = requests();
    for (int frame = 0; frame < 200000 && !log_contains("Time's Up"); ++frame) {
        w.frame(kDt);
        if (timer().CurrentTime != before) {
            ++ticks;
            EXPECT_FLOAT_EQ(before - timer().CurrentTime, 7.0f);
            before = timer().CurrentTime;
        }
        if (log_contains("Time's Up")) break;  // the level's own request follows
        for (; made < requests(); ++made) request_texts.push_back(shown());
    }
    ASSERT_TRUE(log_contains("Time's Up . . . . .. . . . .  ."));
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_FLOAT_EQ(timer().CurrentTime, c.end_time);
    EXPECT_EQ(request_texts, c.request_texts);
    EXPECT_EQ(timer().adsRequiredTime, c.ads_required_time_at_end);
    EXPECT_EQ(timer().adsCounter, c.ads_counter_at_end);
    EXPECT_EQ(requests(), made + 1) << "TimeOver makes the level's request at once";

    // The level is lost through its controller, and the clock stays at zero without ticking on.
    frames(121);
    EXPECT_TRUE(fail_dialog_shown());
    EXPECT_FLOAT_EQ(timer().CurrentTime, c.end_time);
    EXPECT_EQ(shown(), "00:00");
    EXPECT_EQ(timer().formatedTime, "00:00");
    EXPECT_TRUE(timer().isRunning) << "nothing is scheduled, yet the timer counts as running";
    EXPECT_FALSE(timer().is_invoking("Tick"));
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockRun,
    ::testing::Values(
        // Five minutes: requests at 200 and 100 seconds left; -4 after 2572 ticks.
        ClockCase{18000.0f, "05:00", {"03:20", "01:40"}, 2572, -4.0f, 50, 10},
        ClockCase{10800.0f, "03:00", {"02:00", "01:00"}, 1543, -1.0f, 30, 10},
        // From 90 down the first due second is 1, then 0.
        ClockCase{90.0f, "00:01", {"00:01", "00:00"}, 13, -1.0f, 0, 8},
        // Below 90 both requests come on successive ticks of the last second; the counter goes on.
        ClockCase{89.0f, "00:01", {"00:00", "00:00"}, 13, -2.0f, 0, 7},
        ClockCase{60.0f, "00:01", {"00:00", "00:00"}, 9, -3.0f, 0, 7},
        ClockCase{70.0f, "00:01", {"00:00", "00:00"}, 10, 0.0f, 0, 7}));  // exactly 0 ends it too

TEST_F(ClockTest, TwentyFiveMinutesStartAtOneMinute) {
    start(90000.0f);
    EXPECT_EQ(shown(), "01:00");
    EXPECT_EQ(timer().formatedTime, "01:00");
}

TEST_F(ClockTest, TicksComeEverySeventhFrameAndFollowScaledTime) {
    start(600.0f);
    frames(6);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 600.0f);
    frames(1);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 593.0f);
    EXPECT_FLOAT_EQ(timer().CurrentTimeSeconds, 600.0f / 60.0f) << "refreshed before the tick of its frame";
    frames(1);
    EXPECT_FLOAT_EQ(timer().CurrentTimeSeconds, 593.0f / 60.0f);

    // Dialogs slow the game to 0.001: ten seconds of play hold the clock.
    w.time().time_scale = 0.001f;
    frames(600);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 593.0f);
}

TEST_F(ClockTest, StartTimerWhileRunningRestartsTheTicksFromNow) {
    start(600.0f);
    frames(3);
    timer().StartTimer(300.0f);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 300.0f);
    EXPECT_EQ(shown(), "00:05");
    frames(6);  // the old schedule would have ticked by now
    EXPECT_FLOAT_EQ(timer().CurrentTime, 300.0f);
    frames(1);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 293.0f);
    frames(7);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 286.0f) << "one schedule, not two";
}

TEST_F(ClockTest, StopAndPauseHoldTheClockAndResumeStartsItAgain) {
    for (const char* hold : {"StopTimer", "PauseTimer"}) {
        SCOPED_TRACE(hold);
        start(600.0f);
        ASSERT_TRUE(call_method(timer(), hold));
        EXPECT_FALSE(timer().isRunning);
        frames(30);
        EXPECT_FLOAT_EQ(timer().CurrentTime, 600.0f);

        timer().ResumeTimer();
        EXPECT_TRUE(timer().isRunning);
        timer().ResumeTimer();  // already running: no second schedule
        frames(6);
        EXPECT_FLOAT_EQ(timer().CurrentTime, 600.0f);
        frames(1);
        EXPECT_FLOAT_EQ(timer().CurrentTime, 593.0f);
        frames(7);
        EXPECT_FLOAT_EQ(timer().CurrentTime, 586.0f);
    }
}

TEST_F(ClockTest, ResetGoesBackToTheLevelsTimeAndKeepsTicking) {
    start(600.0f);
    frames(20);
    timer().ResetTimer();
    EXPECT_FLOAT_EQ(timer().CurrentTime, 600.0f);
    frames(1);
    EXPECT_FLOAT_EQ(timer().CurrentTime, 593.0f);
}

// ---- the level scene ---------------------------------------------------------------------------

class LevelClock : public LevelScene, public ::testing::WithParamInterface<int> {};

TEST_P(LevelClock, EachLevelRunsOnItsOwnGroupsClockOfThreeToSixMinutes) {
    const int level = GetParam();
    const int group = level == 7 ? 0 : level;  // level 7 is played with level 0's set-up
    w.prefs().set_int(kLevelNo, level);
    load();
    w.frame(kDt);  // the other groups go at the end of the set-up frame

    std::vector<DigitalTimer*> timers = w.find_all<DigitalTimer>();
    ASSERT_EQ(timers.size(), 1u);
    DigitalTimer& t = *timers[0];
    EXPECT_EQ(t.transform().parent(), &w.find("Levels/Level" + std::to_string(group))->transform());
    EXPECT_GE(t.MaxTime, 3 * 3600.0f);
    EXPECT_LE(t.MaxTime, 6 * 3600.0f);
    EXPECT_EQ(t.UIHandler.get(), &ui());
    EXPECT_EQ(t.TimerText.get(), w.find("Canvas/HUD/TimerText")->get_component<Text>());
    EXPECT_EQ(t.TimerText->text, format_digital_time(t.CurrentTime));
    EXPECT_GT(t.CurrentTime, t.MaxTime - 60.0f) << "started with the level";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelClock, ::testing::Range(0, 12));

}  // namespace
}  // namespace furrow
