// The level controller in the real level scene: the outcome sequences, coins and unlocks, the
// dialogs, the interface sound, the leaving buttons and the level-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "level_scene.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

// Drives the level controller through a loaded level scene and checks what each outcome, dialog
// and button leaves in the stored preferences, the time scale, the dialogs and the sound sources.
// A test stores the settings it needs first, enters a level with play(level, unlocked) or load(),
// calls controller methods directly or by name, and lets time pass before it looks. Outcome and
// pause dialogs drop the time scale to 0.001 or less, so waits that reach one use run_real, while
// advance covers the stretch before. Ad requests are compared with a count taken just before the
// call, so earlier requests do not matter.
class UIHandlerTest : public LevelScene {
protected:
    // Needs a loaded scene that holds a Canvas, because the found object is used directly.
    std::vector<AudioSource*> canvas_sources() { return w.find("Canvas")->get_components<AudioSource>(); }
    // One source in the other state makes the result false. An empty list would pass the loop and
    // return true, so emptiness is reported as a failure of its own.
    bool all_canvas_sources(bool enabled) {
        auto sources = canvas_sources();
        EXPECT_FALSE(sources.empty());
        for (AudioSource* s : sources)
            if (s->enabled() != enabled) return false;
        return true;
    }
    AudioSource& sound(const char* object) { return *w.find(object)->get_component<AudioSource>(); }
    std::string coin_text() { return w.find("Canvas/HUD/CoinText")->get_component<Text>()->text; }
};

// ---- completion --------------------------------------------------------------------------------

struct UnlockCase {
    // Levels count from 0 while unlocked is a number of levels, so level 5 is the newest open one
    // when unlocked is 6.
    int level;
    int unlocked;
    // One more than unlocked when unlocked equals level + 1, capped at 12; otherwise unchanged.
    // Level 5 with 6 gives 7, but level 5 with 9 stays at 9.
    int unlocked_after;
};

class UnlockRule : public UIHandlerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRule, CompletionOpensTheNextLevelOnlyFromTheNewestOpenOne) {
    const UnlockCase& c = GetParam();
    play(c.level, c.unlocked);
    ui().GameComplete();
    // The win sequence waits 2 s before it pays and unlocks; the extra 0.05 s is a margin of a few
    // frames.
    run_real(2.05);
    EXPECT_EQ(w.prefs().get_int(kUnLocked), c.unlocked_after);
    EXPECT_EQ(ui().LevelNO, c.level);
    // The controller keeps the count it had when the level began; only the stored value moves.
    EXPECT_EQ(ui().UnLockedLev, c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockRule,
                         ::testing::Values(UnlockCase{5, 6, 7},     // newest open level: one more opens
                                           UnlockCase{5, 12, 12},   // all open already
                                           UnlockCase{5, 9, 9},     // an older level: nothing opens
                                           UnlockCase{0, 1, 2},     // the first level on a fresh run
                                           UnlockCase{10, 11, 12},  // the last one to open
                                           UnlockCase{11, 12, 12},  // 13 is capped to 12
                                           UnlockCase{3, 0, 0}));   // never visited the selection screen

TEST_F(UIHandlerTest, CompletionWaitsTwoSecondsThenPaysShowsTheWinDialogAndSilencesTheCanvas) {
    // Sound has to be on at load, or the canvas sources would start disabled and the silence
    // checked at the end would prove nothing.
    w.prefs().set_int(kSoundOnOff, 1);
    w.prefs().set_float(kVolumevaluefromslider, 0.5f);
    play(2, 12);
    ASSERT_TRUE(all_canvas_sources(true));
    int requests = ad_requests();
    ui().GameComplete();
    EXPECT_EQ(ad_requests(), requests + 1) << "the interstitial is requested at once";

    // 1.9 s is still short of the 2 s wait, and the 0.15 s further down brings the total to 2.05
    // s, so the payout and the dialog must come between the two sets of checks.
    advance(1.9);
    EXPECT_FALSE(shown("GameCompleteDialogue"));
    EXPECT_EQ(w.prefs().get_int(kCoinScore), 0);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);

    run_real(0.15);
    EXPECT_TRUE(shown("GameCompleteDialogue"));
    EXPECT_EQ(w.prefs().get_int(kCoinScore), 200);
    EXPECT_EQ(ui().Scorevalue, 200);
    EXPECT_EQ(coin_text(), "200");
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.0001f);
    EXPECT_EQ(sound("winsound").plays(), 1);
    EXPECT_EQ(sound("failsound").plays(), 0);
    EXPECT_TRUE(all_canvas_sources(false));
}

TEST_F(UIHandlerTest, CompletionDuringTheHelpDialogWaitsInScaledTime) {
    play(0, 12);
    ui().HelpDialogueInGamePlayButtonPressed();
    ASSERT_FLOAT_EQ(w.time().time_scale, 0.0001f);
    ui().GameComplete();
    // 2 s of scaled time are 20000 s of real time at this scale.
    for (int i = 0; i < 190; ++i) w.frame(100.0f);
    EXPECT_FALSE(shown("GameCompleteDialogue"));
    EXPECT_EQ(w.prefs().get_int(kCoinScore), 0);
    // The 190 frames of 100 s made 190 x 100 x 0.0001 = 1.9 s of scaled time; 11 more make 2.01 s,
    // just past the wait.
    for (int i = 0; i < 11; ++i) w.frame(100.0f);
    EXPECT_TRUE(shown("GameCompleteDialogue"));
    EXPECT_EQ(w.prefs().get_int(kCoinScore), 200);
}

TEST_F(UIHandlerTest, ResumingBeforeTheWaitEndsShowsTheWinDialogTwoSecondsOfPlayLater) {
    play(0, 12);
    ui().HelpDialogueInGamePlayButtonPressed();
    ui().GameComplete();
    for (int i = 0; i < 10; ++i) w.frame(100.0f);  // 0.1 s of scaled time
    ui().ResumeButtonPressed();
    // Resuming does not cancel the pending win. Its wait has used 0.1 s, so 1.85 s more gives 1.95
    // s, still too early, and the next 0.1 s gives 2.05 s.
    advance(1.85);
    EXPECT_FALSE(shown("GameCompleteDialogue"));
    run_real(0.1);
    EXPECT_TRUE(shown("GameCompleteDialogue"));
}

// ---- time over ---------------------------------------------------------------------------------

TEST_F(UIHandlerTest, TimeOverWaitsTwoSecondsThenShowsTheFailDialog) {
    w.prefs().set_int(kSoundOnOff, 1);
    play(4, 12);
    int requests = ad_requests();
    ui().TimeOver();
    EXPECT_EQ(ad_requests(), requests + 1);
    advance(1.9);
    EXPECT_FALSE(shown("GameFailDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    run_real(0.15);
    EXPECT_TRUE(shown("GameFailDialogue"));
    // The fail dialog slows time to 0.001, ten times the win dialog's 0.0001, so the scale also
    // tells which of the two opened.
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.001f);
    EXPECT_EQ(sound("failsound").plays(), 1);
    EXPECT_EQ(sound("winsound").plays(), 0);
    EXPECT_TRUE(all_canvas_sources(false));
    // A loss pays no coins and leaves the unlock count as it was.
    EXPECT_EQ(w.prefs().get_int(kCoinScore), 0);
    EXPECT_EQ(w.prefs().get_int(kUnLocked), 12);
}

// ---- one outcome per level run ------------------------------------------------------------------

struct RepeatCase {
    // Both calls are method names passed to call_method, so one test body covers the four
    // pairings.
    const char* first;
    const char* later;
    // Follows from the first call alone, whatever the later one is.
    bool won;
};

class OneOutcome : public UIHandlerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(OneOutcome, TheFirstOutcomeCallDecidesTheRunAndLaterOnesChangeNothing) {
    const RepeatCase& c = GetParam();
    // Keeps the expected log lines from being echoed; they are still recorded for the checks
    // below.
    log_set_echo(false);
    w.prefs().set_int(kCoinScore, 50);
    // Level 5 with 6 unlocked is the newest open level, so a win moves the count to 7. Starting
    // from 50 coins, one payout gives 250, none leaves 50 and a second would give 450.
    play(5, 6);
    int requests = ad_requests();
    ASSERT_TRUE(call_method(ui(), c.first));
    // Later calls while the first one's sequence waits, and after its dialog is up.
    ASSERT_TRUE(call_method(ui(), c.later));
    ASSERT_TRUE(call_method(ui(), c.later));
    run_real(2.05);
    // The third ignored call, this time with the dialog already open; the two before it came
    // during the wait. Together they make the count of 3 checked at the end.
    ASSERT_TRUE(call_method(ui(), c.later));
    EXPECT_EQ(ui().running_sequences(), 0u) << "nothing more is on its way";

    EXPECT_EQ(ad_requests(), requests + 1);
    EXPECT_EQ(w.prefs().get_int(kCoinScore), c.won ? 250 : 50);
    EXPECT_EQ(w.prefs().get_int(kUnLocked), c.won ? 7 : 6);
    EXPECT_EQ(sound("winsound").plays(), c.won ? 1 : 0);
    EXPECT_EQ(sound("failsound").plays(), c.won ? 0 : 1);
    EXPECT_EQ(shown("GameCompleteDialogue"), c.won);
    EXPECT_EQ(shown("GameFailDialogue"), !c.won);
    EXPECT_FLOAT_EQ(w.time().time_scale, c.won ? 0.0001f : 0.001f);
    const std::string line = std::string(c.later) + " ignored: the level is already " + (c.won ? "won" : "lost");
    const auto& lines = log_lines();
    // Matches the ignored line of any method, not just the later call's, so a stray message from
    // another call would show up as well.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& l) { return l.text.find(" ignored: ") != std::string::npos; }),
              1)
        << "one line a run, however many calls are ignored";
    EXPECT_TRUE(log_contains(line)) << "the first ignored call names itself and the outcome: " << line;
    EXPECT_EQ(ui().ignored_calls(c.later), 3);
    log_set_echo(true);
}

// The last argument names each case after its two calls, such as GameCompleteThenTimeOver.
// GoogleTest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Calls, OneOutcome,
                         ::testing::Values(RepeatCase{"GameComplete", "GameComplete", true},
                                           RepeatCase{"GameComplete", "TimeOver", true},
                                           RepeatCase{"TimeOver", "TimeOver", false},
                                           RepeatCase{"TimeOver", "GameComplete", false}),
                         [](const auto& info) { return std::string(info.param.first) + "Then" + info.param.later; });

class NewRun : public UIHandlerTest, public ::testing::WithParamInterface<const char*> {};

// The limit of one outcome belongs to a single run of the level: after a reload the controller
// must accept an outcome again, while the coins in the store carry over.
TEST_P(NewRun, AReplayedOrNextLevelCanEndAgain) {
    play(4, 12);
    ui().GameComplete();
    run_real(2.05);
    ASSERT_EQ(w.prefs().get_int(kCoinScore), 200);
    ASSERT_TRUE(call_method(ui(), GetParam()));
    w.frame(kDt);  // the scene loads at the end of this frame, its first frame runs in the next
    w.frame(kDt);
    advance(2.0);
    ASSERT_TRUE(shown("HelpDialogue"));
    // Closes the help dialog that the new run opened by itself. Resume sets the time scale to 1,
    // so the second win's 2 s wait fits into the 2.05 s below.
    ui().ResumeButtonPressed();
    int requests = ad_requests();
    ui().GameComplete();
    EXPECT_EQ(ad_requests(), requests + 1);
    run_real(2.05);
    EXPECT_TRUE(shown("GameCompleteDialogue"));
    // Two payouts of 200, one for each run.
    EXPECT_EQ(w.prefs().get_int(kCoinScore), 400);
}

INSTANTIATE_TEST_SUITE_P(Buttons, NewRun, ::testing::Values("RestartButtonPressed", "LeveUpButtonPressed"));

// ---- pause, help and resume --------------------------------------------------------------------

TEST_F(UIHandlerTest, PauseRequestsAnAdAtOnceAndShowsItsDialogTwoSecondsLater) {
    w.prefs().set_int(kSoundOnOff, 1);
    play(3, 12);
    int requests = ad_requests();
    ui().PauseButtonPressed();
    EXPECT_EQ(ad_requests(), requests + 1);
    advance(1.9);
    EXPECT_FALSE(shown("PauseScreenDialogue"));
    // Sound goes on through the 2 s wait; it is the opening of the dialog that silences the
    // canvas.
    EXPECT_TRUE(all_canvas_sources(true));
    run_real(0.15);
    EXPECT_TRUE(shown("PauseScreenDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.001f);
    EXPECT_TRUE(all_canvas_sources(false));

    ui().ResumeButtonPressed();
    EXPECT_FALSE(shown("PauseScreenDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    EXPECT_TRUE(all_canvas_sources(true));
}

TEST_F(UIHandlerTest, HelpButtonHoldsPlayAndResumeClosesIt) {
    play(3, 12);
    int requests = ad_requests();
    // No frame runs between this call and the checks: help opens at once, while pause waits 2 s
    // for its dialog.
    ui().HelpDialogueInGamePlayButtonPressed();
    EXPECT_TRUE(shown("HelpDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.0001f);
    EXPECT_EQ(ad_requests(), requests + 1);
    ui().ResumeButtonPressed();
    EXPECT_FALSE(shown("HelpDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

TEST_F(UIHandlerTest, ResumeTurnsTheInterfaceSoundOnEvenWhenSoundIsOff) {
    w.prefs().set_int(kSoundOnOff, 0);
    w.prefs().set_int(kLevelNo, 0);
    load();
    EXPECT_TRUE(all_canvas_sources(false));
    // No dialog is open here and the stored setting is still 0, so the sources come on through
    // Resume alone.
    ui().ResumeButtonPressed();
    EXPECT_TRUE(all_canvas_sources(true));
}

struct SoundCase {
    int sound_on_off;
    // False leaves the slider's key out of the store; the volume below is then ignored and the
    // sources end at 0.
    bool store_volume;
    float volume;
    bool enabled;
    // With sound off the stored volume is not applied, so a stored 0.3 leaves the sources at the
    // scene's 1.
    float volume_after;
};

class SoundOnLoad : public UIHandlerTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundOnLoad, CanvasSourcesFollowTheStoredSoundSetting) {
    const SoundCase& c = GetParam();
    w.prefs().set_int(kSoundOnOff, c.sound_on_off);
    if (c.store_volume) w.prefs().set_float(kVolumevaluefromslider, c.volume);
    load();
    ASSERT_TRUE(all_canvas_sources(c.enabled));
    for (AudioSource* s : canvas_sources()) EXPECT_FLOAT_EQ(s->volume, c.volume_after);
}

// Sources start at volume 1 in the scene file, so an untouched volume shows as 1.
INSTANTIATE_TEST_SUITE_P(Settings, SoundOnLoad,
                         ::testing::Values(SoundCase{1, true, 0.3f, true, 0.3f},
                                           SoundCase{1, false, 0.0f, true, 0.0f},  // slider never moved: 0
                                           SoundCase{0, true, 0.3f, false, 1.0f},
                                           SoundCase{2, true, 0.7f, true, 0.7f}));  // any value but 0 is on

TEST_F(UIHandlerTest, DialogsStartHiddenAndTheHudShowsTheStoredCoins) {
    w.prefs().set_int(kCoinScore, 1400);
    load();
    for (const char* d : {"HelpDialogue", "PauseScreenDialogue", "GameCompleteDialogue", "GameFailDialogue"})
        EXPECT_FALSE(shown(d)) << d;
    EXPECT_EQ(coin_text(), "1400");
    // The controller starts ready for one level-up; the first press clears this flag.
    EXPECT_TRUE(ui().LevUpCheck);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

// A bay's ending show stores the handbrake held; leaving by the back key or quitting keeps it so.
TEST_F(UIHandlerTest, PlayStartsWithTheDrivingControlsAtRest) {
    // As a bay's ending show, or a finger on the pedal and the steering when the back key went, left them.
    for (auto [key, held] :
         {std::pair{kBrake, 1.0f}, std::pair{kRace, -1.0f}, std::pair{kMove, 1.0f}, std::pair{kSteer, -0.4f}})
        w.prefs().set_float(key, held);
    w.prefs().set_int(kLevelNo, 3);
    w.load_scene("MainGameplay");
    w.frame(kDt);
    // The fallback of -1 makes a missing key fail too: each control has to be stored as 0, not
    // merely erased.
    for (std::string_view key : {kBrake, kRace, kMove, kSteer})
        EXPECT_EQ(w.prefs().get_float(key, -1.0f), 0.0f) << key << " released as the scene comes in";
}

// ---- leaving buttons ---------------------------------------------------------------------------

struct LeaveCase {
    const char* button;
    const char* scene;
};

class LeavingButton : public UIHandlerTest, public ::testing::WithParamInterface<LeaveCase> {};

// Leaves from an open pause dialog, so the scene change has to work while the time scale is 0.001.
TEST_P(LeavingButton, ReleasesTheBrakeRequestsAnAdAndLoadsItsScene) {
    const LeaveCase& c = GetParam();
    play(6, 12);
    ui().PauseButtonPressed();
    run_real(2.05);
    ASSERT_FLOAT_EQ(w.time().time_scale, 0.001f);
    // Stored after the pause sequence has finished, so the 0 read below can only come from
    // leaving.
    w.prefs().set_float(kBrake, 1.0f);
    int requests = ad_requests();
    ASSERT_TRUE(call_method(ui(), c.button));
    // One frame is enough, since a requested scene loads at the end of the frame.
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), c.scene);
    EXPECT_EQ(w.prefs().get_float(kBrake, -1.0f), 0.0f);
    EXPECT_EQ(ad_requests(), requests + 1);
    // Leaving keeps the stored level, so a restart plays level 6 again.
    EXPECT_EQ(w.prefs().get_int(kLevelNo), 6);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingButton,
                         ::testing::Values(LeaveCase{"RestartButtonPressed", "MainGameplay"},
                                           LeaveCase{"HomeButtonPressed", "MainMenue"},
                                           LeaveCase{"NewNextButtonPressed", "LevelSelection"}));

TEST_F(UIHandlerTest, RestartRunsAtNormalSpeedAgain) {
    play(6, 12);
    ui().TimeOver();
    run_real(2.05);
    ui().RestartButtonPressed();
    // Checked before any frame runs, so it is the button that restores the scale, not the scene it
    // loads.
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

TEST_F(UIHandlerTest, ALevelWithoutTheAdObjectStillLeaves) {
    play(6, 12);
    // Removed at once rather than at the end of the frame, so the two button calls below run with
    // no ad object at all.
    w.destroy_now(w.find("AdsManager"));
    ASSERT_EQ(AdsManager::Instance(), nullptr);
    ui().PauseButtonPressed();
    ui().HomeButtonPressed();
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "MainMenue");
}

// ---- level-up ----------------------------------------------------------------------------------

struct LevelUpCase {
    const char* what;
    int level;
    int unlocked;
    // Any value but -1 replaces the stored level as the one to count from: level 3 with 10 here
    // goes to 11, not to 4.
    int actual_level;
    const char* scene;
    // 12 is one past the last level, 11, and goes with the selection screen instead of another
    // level.
    int level_after;
};

class LevelUp : public UIHandlerTest, public ::testing::WithParamInterface<LevelUpCase> {};

// The next level opens only while the level is below the unlock count: 4 with 12 unlocked moves on
// to 5, but 5 with 5 unlocked stays at 5.
TEST_P(LevelUp, AdvancesFromTheStoredLevelOrTheButtonBehindIt) {
    const LevelUpCase& c = GetParam();
    w.prefs().set_int(kActualLevel, c.actual_level);
    play(c.level, c.unlocked);
    w.prefs().set_float(kBrake, 1.0f);
    int requests = ad_requests();
    ui().LeveUpButtonPressed();
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), c.scene) << c.what;
    EXPECT_EQ(w.prefs().get_int(kLevelNo), c.level_after) << c.what;
    EXPECT_EQ(w.prefs().get_float(kBrake, -1.0f), 0.0f) << c.what;
    EXPECT_EQ(w.prefs().get_int(kActualLevel), c.actual_level) << "never cleared here: " << c.what;
    EXPECT_EQ(ad_requests(), requests) << "no interstitial on level-up: " << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelUp,
    ::testing::Values(LevelUpCase{"next level", 4, 12, -1, "MainGameplay", 5},
                      LevelUpCase{"last level", 11, 12, -1, "LevelSelection", 12},
                      LevelUpCase{"random level from button 10", 3, 12, 10, "MainGameplay", 11},
                      LevelUpCase{"level 11 reached from button 10 replays 11", 11, 12, 10, "MainGameplay", 11},
                      LevelUpCase{"random level from button 11", 5, 12, 11, "LevelSelection", 12},
                      LevelUpCase{"level not below the unlock count replays", 5, 5, -1, "MainGameplay", 5},
                      LevelUpCase{"fresh store: nothing unlocked", 0, 0, -1, "MainGameplay", 0}));

TEST_F(UIHandlerTest, ASecondLevelUpPressReplaysTheStoredLevel) {
    play(4, 12);
    ui().LeveUpButtonPressed();
    ASSERT_EQ(w.prefs().get_int(kLevelNo), 5);
    EXPECT_FALSE(ui().LevUpCheck);
    // This press comes before the requested scene has loaded. With LevUpCheck already cleared it
    // keeps 5, where a second advance would skip to 6.
    ui().LeveUpButtonPressed();
    EXPECT_EQ(w.prefs().get_int(kLevelNo), 5);
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "MainGameplay");
}

TEST_F(UIHandlerTest, LevelUpAfterTheWinDialogRunsAtNormalSpeed) {
    play(4, 12);
    ui().GameComplete();
    run_real(2.05);
    ASSERT_FLOAT_EQ(w.time().time_scale, 0.0001f);
    ui().LeveUpButtonPressed();
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

// ---- goods buttons -----------------------------------------------------------------------------

TEST_F(UIHandlerTest, PickButtonWithoutAGoodsManagerIsALoggedErrorOnly) {
    log_set_echo(false);
    load();
    // The failure comes back as a false result with a log line naming the missing object; the drop
    // call below succeeds without that object.
    EXPECT_FALSE(call_method(ui(), "PicButtonPressed"));
    EXPECT_TRUE(log_contains("CartObjecctsManager"));
    EXPECT_TRUE(call_method(ui(), "DropButtonPressed"));
    log_set_echo(true);
}

}  // namespace
}  // namespace furrow
