// The source on/off family: the settings dialog with its on and off buttons, and the copy in
// each scene that applies the stored state on load.

#include <gtest/gtest.h>

#include "frontend/sound_settings.hpp"
#include "sound_scene.hpp"

namespace furrow {
namespace {

class SoundSettingsTest : public SoundScene {
protected:
    SoundSettings& settings() { return component<SoundSettings>("MusicSettings"); }
    /// Exactly one of the buttons shows the state, and the source follows it.
    void expect_state(bool muted) {
        EXPECT_EQ(object("MusicSettings/On").active_self(), !muted);
        EXPECT_EQ(object("MusicSettings/Off").active_self(), muted);
        EXPECT_EQ(source("Music").enabled(), !muted);
    }
};

class StoredSoundOn : public SoundSettingsTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredSoundOn, EntryHidesTheDialogAndShowsTheStoredState) {
    const int stored = GetParam();  // negative: never stored
    if (stored >= 0) w.prefs().set_int(kSoundOn, stored);
    enter();
    EXPECT_FALSE(shown("MusicSettings/Dialog"));
    expect_state(stored == 1);
}

TEST_P(StoredSoundOn, TheCopyInAnySceneAppliesTheStoredStateOnLoad) {
    const int stored = GetParam();
    if (stored >= 0) w.prefs().set_int(kSoundOn, stored);
    w.load_scene("SoundFamilies");
    w.frame(kDt);  // loaded, before any first frame
    EXPECT_EQ(source("Ambience").enabled(), stored != 1);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSoundOn, ::testing::Values(-1, 0, 1));

TEST_F(SoundSettingsTest, EachPressFlipsTheStateAndTwoPressesReturn) {
    enter();  // first run: on
    settings().SoundOnOffButtonOnClick();
    EXPECT_EQ(w.prefs().get_int(kSoundOn), 1);
    expect_state(true);
    settings().SoundOnOffButtonOnClick();
    EXPECT_EQ(w.prefs().get_int(kSoundOn), 0);
    expect_state(false);
}

TEST_F(SoundSettingsTest, TheSettingAndDoneButtonsShowAndHideTheDialog) {
    enter();
    settings().SettingButtonOnClick();
    EXPECT_TRUE(shown("MusicSettings/Dialog"));
    settings().DoneButtonOnClick();
    EXPECT_FALSE(shown("MusicSettings/Dialog"));
}

}  // namespace
}  // namespace furrow
