// The hub menu's settings panel as a player walks it: the music switch of the source family,
// the master volume, the clicks. The fixture hangs the panel's objects under Canvas/Settings.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_events.hpp"
#include "sound_scene.hpp"

namespace furrow {
namespace {

// Clicks the settings panel's buttons through the UI and reads the effect from the preferences,
// the audio sources and the active objects. The fixture's helpers put this prefix before a path,
// while direct source() and object() calls need it written out. Both stored switches are inverted:
// 1 means off, and 0 or no value means on.
const std::string kPanel = "Canvas/Settings/";

class MenuSettingsPanel : public SoundScene {
protected:
    void enter_menu() { enter("MenuSettingsPanel"); }
    // Returns the click's error text, empty on success, so that the test itself can assert on it
    // and stop.
    std::string click(const std::string& path) { return ui_click(object(kPanel + path)); }
    bool shown_in_panel(const std::string& path) { return shown(kPanel + path); }
    int clicks() { return source(kPanel + "ClickSound").plays(); }
};

TEST_F(MenuSettingsPanel, FirstRunPlaysMusicAtFullVolumeWithTheDialogClosed) {
    enter_menu();
    EXPECT_FALSE(shown_in_panel("SoundSettingDialogue"));
    EXPECT_TRUE(source(kPanel + "MenuMusic").enabled());
    EXPECT_TRUE(source(kPanel + "MenuMusic").is_playing());
    EXPECT_TRUE(shown_in_panel("MasterVolume/On"));
    EXPECT_FALSE(shown_in_panel("MasterVolume/Off"));
    EXPECT_FLOAT_EQ(master_volume(), 1.0f);
}

TEST_F(MenuSettingsPanel, TheMusicSwitchAndTheMasterVolumeWorkFromTheirButtons) {
    enter_menu();
    ASSERT_EQ(click("SettingsButton"), "");
    ASSERT_TRUE(shown_in_panel("SoundSettingDialogue"));
    ASSERT_TRUE(shown_in_panel("SoundSettingDialogue/MusicOn"));
    EXPECT_FALSE(shown_in_panel("SoundSettingDialogue/MusicOff"));

    // The object showing the current state is also the button that changes it. Pressing MusicOn
    // turns the music off and hides that button, so the next press has to go to MusicOff.
    ASSERT_EQ(click("SoundSettingDialogue/MusicOn"), "");
    EXPECT_EQ(w.prefs().get_int(kSoundOn), 1);
    EXPECT_FALSE(source(kPanel + "MenuMusic").enabled());
    EXPECT_FALSE(shown_in_panel("SoundSettingDialogue/MusicOn"));
    ASSERT_EQ(click("SoundSettingDialogue/MusicOff"), "");
    EXPECT_EQ(w.prefs().get_int(kSoundOn), 0);
    EXPECT_TRUE(source(kPanel + "MenuMusic").enabled());

    ASSERT_EQ(click("MasterVolume/On"), "");
    EXPECT_EQ(w.prefs().get_int(kVol), 1);
    EXPECT_FLOAT_EQ(master_volume(), 0.0f);
    EXPECT_TRUE(shown_in_panel("MasterVolume/Off"));
    ASSERT_EQ(click("MasterVolume/Off"), "");
    EXPECT_FLOAT_EQ(master_volume(), 1.0f);

    ASSERT_EQ(click("SoundSettingDialogue/Done"), "");
    EXPECT_FALSE(shown_in_panel("SoundSettingDialogue"));
    // The six are SettingsButton, MusicOn, MusicOff, the volume's On and Off, and Done. The press
    // made while the master volume is 0 counts too.
    EXPECT_EQ(clicks(), 6) << "every button clicks";
    // Reading -1 back means the key was never written.
    EXPECT_EQ(w.prefs().get_int(kSoundOnOff, -1), -1) << "the level family's sound is not touched";
}

TEST_F(MenuSettingsPanel, TheStoredStatesApplyOnEntry) {
    // Both values have to be stored before the scene is entered, because the entry applies them.
    w.prefs().set_int(kSoundOn, 1);
    w.prefs().set_int(kVol, 1);
    enter_menu();
    EXPECT_FALSE(source(kPanel + "MenuMusic").enabled());
    // The dialog around these two is closed on entry, so their own active flags are read instead
    // of whether they are shown.
    EXPECT_FALSE(object(kPanel + "SoundSettingDialogue/MusicOn").active_self());
    EXPECT_TRUE(object(kPanel + "SoundSettingDialogue/MusicOff").active_self());
    EXPECT_FLOAT_EQ(master_volume(), 0.0f);
    EXPECT_TRUE(shown_in_panel("MasterVolume/Off"));
    EXPECT_FALSE(shown_in_panel("MasterVolume/On"));
}

}  // namespace
}  // namespace furrow
