// The level family's start menu: the rate button, the sound of the "Canvas" sources on entry,
// the sound toggle and its pictures, the volume slider, the settings dialog and play.

#include <gtest/gtest.h>

#include <string>

#include "levels/main_menue_ui.hpp"
#include "menu_scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {
namespace {

const std::string kDialog = "Canvas/SettingDialouge";

// The helpers look their objects up on each call and keep no pointers, so they still work after a
// test enters the scene a second time.
class MainMenueUITest : public MenuScene {
protected:
    MainMenueUI& menu() { return *w.find("Canvas")->get_component<MainMenueUI>(); }
    std::string picture() { return object(kDialog + "/SoundButton").get_component<Image>()->sprite; }
    std::string click(const std::string& path) { return ui_click(object(path)); }
};

// The pair holds the stored level and whether the button is expected; a negative level means the
// key is not written.
class RateButton : public MainMenueUITest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The button stays hidden at level 0 and shows at 1 and 11. With no stored level the menu reads 0,
// so a fresh install behaves like the first level.
TEST_P(RateButton, ShowsOncePastTheFirstLevel) {
    auto [level, shown_after] = GetParam();
    if (level >= 0) w.prefs().set_int(kLevelNo, level);
    w.prefs().set_int(kUnLocked, 7);
    enter("MainMenue");
    EXPECT_EQ(shown("Canvas/RateUsButton"), shown_after);
    EXPECT_EQ(menu().LevelNO, level < 0 ? 0 : level);
    EXPECT_EQ(menu().UnLockedLev, 7);
}

INSTANTIATE_TEST_SUITE_P(Levels, RateButton,
                         ::testing::Values(std::pair{-1, false},  // fresh install
                                           std::pair{0, false}, std::pair{1, true}, std::pair{11, true}));

// One row of stored settings and what the canvas sources and the sound button must show after
// entry.
struct MenuSoundCase {
    int sound_on_off;
    float stored_volume;  // negative: never stored
    bool enabled;
    float volume;
    const char* picture;
};

class MenuSound : public MainMenueUITest, public ::testing::WithParamInterface<MenuSoundCase> {};

// The stored volume is applied even when the sound is off, so switching it on later needs no
// second lookup of the level. The time scale is spoiled before entry to show that the menu puts it
// back to 1.
TEST_P(MenuSound, EntryAppliesTheStoredSoundAtHalfVolumeByDefault) {
    const MenuSoundCase& c = GetParam();
    w.time().time_scale = 0.001f;  // left by a paused level
    w.prefs().set_int(kSoundOnOff, c.sound_on_off);
    // Skipping the write leaves the key absent, which is what brings out the default of 0.5. A
    // stored 0.0 is a real setting and has to stay 0.0, as the last row checks.
    if (c.stored_volume >= 0.0f) w.prefs().set_float(kVolumevaluefromslider, c.stored_volume);
    enter("MainMenue");
    expect_canvas_sound(c.enabled, c.volume);
    EXPECT_EQ(picture(), c.picture);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    EXPECT_TRUE(log_contains("value" + std::to_string(c.sound_on_off)));
}

INSTANTIATE_TEST_SUITE_P(Settings, MenuSound,
                         ::testing::Values(MenuSoundCase{1, -1.0f, true, 0.5f, "sound_on"},
                                           MenuSoundCase{1, 0.2f, true, 0.2f, "sound_on"},
                                           MenuSoundCase{0, -1.0f, false, 0.5f, "sound_off"},
                                           MenuSoundCase{0, 0.0f, false, 0.0f, "sound_off"}));

// Two presses go from off to on and back. The volume stays at 0.5 throughout, because the toggle
// changes only the enabled flag of the sources.
TEST_F(MainMenueUITest, TheToggleFlipsTheStoredSoundTheSourcesAndThePicture) {
    enter("MainMenue");  // fresh install: off
    log_clear();
    menu().SoundOnOff();
    EXPECT_EQ(w.prefs().get_int(kSoundOnOff), 1);
    expect_canvas_sound(true, 0.5f);
    EXPECT_EQ(picture(), "sound_on");
    menu().SoundOnOff();
    EXPECT_EQ(w.prefs().get_int(kSoundOnOff), 0);
    expect_canvas_sound(false, 0.5f);
    EXPECT_EQ(picture(), "sound_off");
    // Each press logs the stored value before and after the flip: 0 then 1 for the first, 1 then 0
    // for the second.
    EXPECT_EQ(lines_starting("clic"), (std::vector<std::string>{"clic0", "clic1", "clic1", "clic0"}));
}

TEST_F(MainMenueUITest, TheSliderSetsEveryCanvasSourceAndIsStored) {
    w.prefs().set_int(kSoundOnOff, 1);
    enter("MainMenue");
    ASSERT_EQ(click("Canvas/SettingsButton"), "");
    ASSERT_TRUE(shown(kDialog));
    log_clear();
    ASSERT_EQ(ui_drag(object(kDialog + "/VolumeSlider"), 0.75f, 0.5f), "");
    EXPECT_FLOAT_EQ(w.prefs().get_float(kVolumevaluefromslider), 0.75f);
    expect_canvas_sound(true, 0.75f);
    EXPECT_TRUE(log_contains("0.75"));

    ASSERT_EQ(click(kDialog + "/Close"), "");
    EXPECT_FALSE(shown(kDialog));
    // The next visit plays at the stored volume.
    enter("MainMenue");
    expect_canvas_sound(true, 0.75f);
}

// Calls the two methods directly, so a failure here points at them and not at the wiring of the
// buttons.
TEST_F(MainMenueUITest, ShowAndHideTheSettingsDialog) {
    enter("MainMenue");
    menu().ShowDialouge();
    EXPECT_TRUE(shown(kDialog));
    menu().HideDialouge();
    EXPECT_FALSE(shown(kDialog));
}

TEST_F(MainMenueUITest, PlayOpensTheLevelSelection) {
    enter("MainMenue");
    ASSERT_EQ(click("Canvas/PlayButton"), "");
    // The scene name is read only after a further frame, which gives the load asked for by the
    // click time to take effect.
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "LevelSelection");
}

}  // namespace
}  // namespace furrow
