// The level selection screen: every level opened and saved on entry, the level buttons and the
// random levels behind buttons 10 and 11, the locked dialog, the way back, and its sound.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "levels/selection_ui.hpp"
#include "menu_scene.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Builds on the menu fixture with lookups by path. Level buttons are numbered from 0, so
// level_button(7) is "Canvas/Levels/Level7".
class SelectionUITest : public MenuScene {
protected:
    SelectionUI& selection() { return *w.find("Canvas")->get_component<SelectionUI>(); }
    std::string click(const std::string& path) { return ui_click(object(path)); }
    std::string level_button(int a) { return "Canvas/Levels/Level" + std::to_string(a); }
};

// ---- entry -------------------------------------------------------------------------------------

TEST_F(SelectionUITest, EveryEntryOpensAllLevelsAndSavesTheStore) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files, and the removal clears anything left by an earlier run with the same id.
    fs::path dir = fs::temp_directory_path() / ("furrow_selection_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path file = dir / "prefs.txt";
    w.prefs().open(file);
    w.prefs().set_int(kLevelNo, 4);

    // Starting below, at and again below 12 shows that each entry writes 12 whatever was stored,
    // while the level number 4 is left as it was.
    for (int unlocked_before : {3, 12, 1}) {
        SCOPED_TRACE(unlocked_before);
        w.prefs().set_int(kUnLocked, unlocked_before);
        log_clear();
        enter("LevelSelection");
        EXPECT_EQ(w.prefs().get_int(kUnLocked), 12);
        EXPECT_EQ(selection().UnLockedLev, 12);
        EXPECT_EQ(selection().LevelNO, 4);
        // Well within the store's own once-a-second flush: only the explicit save wrote this.
        Preferences on_disk;
        // A second store reads the file afresh, so these checks see what reached the disk and not
        // the values held in memory by the world's own store.
        on_disk.open(file);
        EXPECT_EQ(on_disk.get_int(kUnLocked), 12);
        EXPECT_EQ(on_disk.get_int(kLevelNo), 4);
        EXPECT_EQ(lines_starting("Level "),
                  (std::vector<std::string>{"Level No is &&&&& 4", "Level unlock is &&&&& 12"}));
        // Leaves the screen so that the next pass enters it anew.
        w.load_scene("MainMenue");
        w.frame(kDt);
    }
    // The store is closed before its directory is deleted, so it no longer has the file open when
    // that goes.
    w.prefs().close();
    fs::remove_all(dir);
}

// Loads by hand instead of through enter(), because the dialog has to be switched on after the
// scene exists but before its first frame runs.
TEST_F(SelectionUITest, EntryHidesTheLockedDialog) {
    w.load_scene("LevelSelection");
    w.frame(kDt);
    object("Canvas/LockedDialouge").set_active(true);  // as a scene might be saved
    w.frame(kDt);                                      // the first frame
    EXPECT_FALSE(shown("Canvas/LockedDialouge"));
}

struct EntrySoundCase {
    int sound_on_off;
    float stored_volume;  // negative: never stored
    bool enabled;
    float volume;
};

class SelectionSound : public SelectionUITest, public ::testing::WithParamInterface<EntrySoundCase> {};

// Differs from the start menu in two ways. With sound on and no stored volume the sources get 0.0,
// not 0.5. With sound off the volume is not applied at all, so a stored 0.7 still leaves them at
// 1.0.
TEST_P(SelectionSound, EntryAppliesTheMenuSoundWithoutAVolumeOfItsOwn) {
    const EntrySoundCase& c = GetParam();
    w.prefs().set_int(kSoundOnOff, c.sound_on_off);
    if (c.stored_volume >= 0.0f) w.prefs().set_float(kVolumevaluefromslider, c.stored_volume);
    enter("LevelSelection");
    expect_canvas_sound(c.enabled, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Settings, SelectionSound,
                         ::testing::Values(EntrySoundCase{1, -1.0f, true, 0.0f},  // no volume yet: silent
                                           EntrySoundCase{1, 0.7f, true, 0.7f},
                                           EntrySoundCase{0, 0.7f, false, 1.0f},  // off: the volume is left
                                           EntrySoundCase{0, -1.0f, false, 1.0f}));

// ---- level buttons -----------------------------------------------------------------------------

class LevelButton : public SelectionUITest, public ::testing::WithParamInterface<int> {};

// Buttons 0 to 9 store their own number as the level and -1 as the actual level. Buttons 10 and 11
// store their number as the actual level and a random 0 to 8 as the level to play.
TEST_P(LevelButton, StartsItsLevelOrARandomOneForTheLastTwo) {
    const int a = GetParam();
    // A value that no branch writes for these buttons' actual level except button 5's number, so
    // the -1 expected below must come from the click.
    w.prefs().set_int(kActualLevel, 5);
    enter("LevelSelection");
    // Slowed on purpose, to show that the click restores normal speed.
    w.time().time_scale = 0.5f;
    int requests = ad_requests();
    ASSERT_EQ(click(level_button(a)), "");
    EXPECT_EQ(ad_requests(), requests + 1);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    if (a >= 10) {
        EXPECT_EQ(w.prefs().get_int(kActualLevel), a);
        // The default of -1 makes a missing key fail the lower bound.
        int level = w.prefs().get_int(kLevelNo, -1);
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 8);
    } else {
        EXPECT_EQ(w.prefs().get_int(kActualLevel), -1);
        EXPECT_EQ(w.prefs().get_int(kLevelNo, -1), a);
    }
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "MainGameplay");
}

// The end of the range is excluded, giving buttons 0 to 11.
INSTANTIATE_TEST_SUITE_P(AllButtons, LevelButton, ::testing::Range(0, 12));

// Calls the method directly and runs no frame, so the selection screen stays in place for all 1800
// draws, which alternate between buttons 10 and 11.
TEST_F(SelectionUITest, TheRandomLevelIsDrawnEvenlyFromTheFirstNine) {
    enter("LevelSelection");
    std::map<int, int> seen;
    for (int i = 0; i < 1800; ++i) {
        selection().LevelSeletedButtonPressed(10 + i % 2);
        ++seen[w.prefs().get_int(kLevelNo, -1)];
    }
    // Nine distinct keys with 0 as the lowest and 8 as the highest can only be 0 to 8, since the
    // map is ordered by level.
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 8);
    for (auto [level, count] : seen) {
        // An even draw has a standard deviation of about 13 here, so the margin of 70 is over five
        // deviations wide and chance alone should hardly ever break it.
        EXPECT_GT(count, 130) << level;  // 200 expected each
        EXPECT_LT(count, 270) << level;
    }
}

// Seeding restarts the world's random sequence, so 20 draws from seed 7 repeat exactly. Seed 8
// must differ, which rules out a draw that ignores the seed.
TEST_F(SelectionUITest, TheSameSeedDrawsTheSameLevels) {
    auto draws = [this](std::uint64_t seed) {
        w.random().seed(seed);
        std::vector<int> levels;
        for (int i = 0; i < 20; ++i) {
            selection().LevelSeletedButtonPressed(11);
            levels.push_back(w.prefs().get_int(kLevelNo, -1));
        }
        return levels;
    };
    enter("LevelSelection");
    std::vector<int> first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
}

TEST_F(SelectionUITest, ALevelNotYetOpenShowsTheLockedDialogAndStaysHere) {
    w.prefs().set_int(kLevelNo, 2);
    enter("LevelSelection");
    // Has to come after the entry, which sets this field to 12. With 5, button 7 is locked and
    // button 4 is open.
    selection().UnLockedLev = 5;  // as if the entry had not opened everything
    int requests = ad_requests();
    ASSERT_EQ(click(level_button(7)), "");
    EXPECT_TRUE(shown("Canvas/LockedDialouge"));
    // The ad request is made for a locked level as well.
    EXPECT_EQ(ad_requests(), requests + 1);
    EXPECT_EQ(w.prefs().get_int(kLevelNo), 2);
    // The fallback of -7 comes back only if the key was never written.
    EXPECT_EQ(w.prefs().get_int(kActualLevel, -7), -7) << "nothing stored";

    ASSERT_EQ(click("Canvas/LockedDialouge/Close"), "");
    EXPECT_FALSE(shown("Canvas/LockedDialouge"));
    // Gives a wrongly requested load a frame to show itself before the scene name is checked.
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "LevelSelection");

    // An open level closes the dialog on its way out.
    object("Canvas/LockedDialouge").set_active(true);
    // No frame runs between the click and the check, so it is the click itself that closes the
    // dialog, not the change of scene.
    ASSERT_EQ(click(level_button(4)), "");
    EXPECT_FALSE(shown("Canvas/LockedDialouge"));
}

// ---- the rest of the screen --------------------------------------------------------------------

TEST_F(SelectionUITest, BackButtonReturnsToTheLevelMenuWithAnInterstitial) {
    enter("LevelSelection");
    // Ads are counted from here, so requests made earlier do not matter.
    int requests = ad_requests();
    ASSERT_EQ(click("Canvas/BackButton"), "");
    EXPECT_EQ(ad_requests(), requests + 1);
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "MainMenue");
}

TEST_F(SelectionUITest, TheInfoPanelIsACategoryShownAndHiddenByItsButtons) {
    enter("LevelSelection");
    ASSERT_FALSE(shown("Canvas/RandomLevelsInfo"));
    ASSERT_EQ(click("Canvas/InfoButton"), "");
    EXPECT_TRUE(shown("Canvas/RandomLevelsInfo"));
    ASSERT_EQ(click("Canvas/RandomLevelsInfo/Close"), "");
    EXPECT_FALSE(shown("Canvas/RandomLevelsInfo"));
}

// Both calls must return false and log one error each: an index with no category behind it, and a
// default id that names no object.
TEST_F(SelectionUITest, ACategoryOrObjectThatIsNotThereIsALoggedErrorNotACrash) {
    enter("LevelSelection");
    log_clear();
    EXPECT_FALSE(call_method(selection(), "showCurrentCatagry", 3));
    EXPECT_FALSE(call_method(selection(), "HideCurrentObject", ObjectId{}));
    int errors = 0;
    // The comparison adds 1 for each error line and 0 for other levels.
    for (const LogLine& l : log_lines()) errors += l.level == LogLevel::error;
    EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace furrow
