// The settings dialog of the on/off and volume family: its entry, the toggle and its pictures,
// and the slider's one chosen source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/sound_setting.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "sound_scene.hpp"

namespace furrow {
namespace {

// Drives the component on Canvas through a loaded scene and checks what it leaves in the
// preferences, the audio sources, the picture and the log. A test that needs stored values writes
// them before enter(), because loading the scene is what applies them. After that it calls the
// handlers directly, as a button or slider would, and reads the results back through the helpers
// here. The store outlives a second enter(), which is how the slider test checks that a value
// carries over.
class SoundSettingTest : public SoundScene {
protected:
    // Looked up on every call, so no reference is kept across a second enter().
    SoundSetting& setting() { return component<SoundSetting>("Canvas"); }
    std::string picture() { return component<Image>("Canvas/Settings/SoundButton").sprite; }
    Slider& slider() { return component<Slider>("Canvas/Settings/Volume"); }
    // The count comes first because the loop would pass on an empty list. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void expect_canvas(bool enabled) {
        ASSERT_EQ(canvas_sources().size(), 2u);
        for (AudioSource* s : canvas_sources()) EXPECT_EQ(s->enabled(), enabled) << s->clip;
    }
    // Keeps the log's order, so comparing the whole list also catches a missing, extra or swapped
    // line.
    static std::vector<std::string> lines_starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const LogLine& l : log_lines())
            if (l.text.starts_with(prefix)) out.push_back(l.text);
        return out;
    }
};

struct EntryCase {
    int sound_on_off;     // negative: never stored
    float stored_volume;  // negative: never stored
    bool enabled;
    const char* picture;
    float voice_volume;
    // In logged order: the stored volume as read, 0 when there is none, then the volume applied.
    const char* logs[2];
};

class SoundSettingEntry : public SoundSettingTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SoundSettingEntry, AppliesTheStoredFamilyAndResetsTheTimeScale) {
    const EntryCase& c = GetParam();
    if (c.sound_on_off >= 0) w.prefs().set_int(kSoundOnOff, c.sound_on_off);
    if (c.stored_volume >= 0.0f) w.prefs().set_float(kVolumevaluefromslider, c.stored_volume);
    // Starts far from 1, so the check below fails if entry leaves the scale alone.
    w.time().time_scale = 0.001f;
    enter();
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    expect_canvas(c.enabled);
    EXPECT_EQ(picture(), c.picture);
    EXPECT_FLOAT_EQ(source("Voice").volume, c.voice_volume);
    for (AudioSource* s : canvas_sources()) EXPECT_FLOAT_EQ(s->volume, 1.0f) << "only the chosen source";
    EXPECT_FLOAT_EQ(slider().value(), 0.9f) << "the slider keeps the scene's position";
    EXPECT_EQ(lines_starting("Slider "), (std::vector<std::string>{c.logs[0], c.logs[1]}));
}

// The first and last rows both log playerpref0 but end at 0.5 and 0, so a stored zero must not be
// taken for a missing value.
INSTANTIATE_TEST_SUITE_P(
    Stored, SoundSettingEntry,
    ::testing::Values(
        // First run: off, and the chosen source at half volume.
        EntryCase{-1, -1.0f, false, "off_picture", 0.5f, {"Slider playerpref0", "Slider vslue0.5"}},
        EntryCase{1, 0.3f, true, "on_picture", 0.3f, {"Slider playerpref0.3", "Slider vslue0.3"}},
        EntryCase{0, 0.0f, false, "off_picture", 0.0f, {"Slider playerpref0", "Slider vslue0"}}));

TEST_F(SoundSettingTest, TheToggleFlipsTheFamilyAndSetsThePictureAfterTheSources) {
    enter();
    log_clear();
    setting().SoundOnOff();
    EXPECT_EQ(w.prefs().get_int(kSoundOnOff), 1);
    expect_canvas(true);
    EXPECT_EQ(picture(), "on_picture");
    setting().SoundOnOff();
    EXPECT_EQ(w.prefs().get_int(kSoundOnOff), 0);
    expect_canvas(false);
    EXPECT_EQ(picture(), "off_picture");
    // Each press logs the state before and after it: 0 to 1, then 1 to 0.
    EXPECT_EQ(lines_starting("clic"), (std::vector<std::string>{"clic0", "clic1", "clic1", "clic0"}));
}

TEST_F(SoundSettingTest, SwitchingOffWithoutCanvasSourcesStillShowsTheOffPicture) {
    w.prefs().set_int(kSoundOnOff, 1);
    enter();
    // The loop walks a returned list of pointers, so destroying sources does not disturb it.
    for (AudioSource* s : canvas_sources()) w.destroy_now(s);
    ASSERT_TRUE(canvas_sources().empty());
    setting().SoundOnOff();
    EXPECT_EQ(w.prefs().get_int(kSoundOnOff), 0);
    EXPECT_EQ(picture(), "off_picture");
}

TEST_F(SoundSettingTest, TheSliderStoresItsPositionAndSetsOnlyTheChosenSource) {
    w.prefs().set_int(kSoundOnOff, 1);
    enter();
    log_clear();
    slider().set_value(0.25f);
    // The handler takes no argument, so the 0.25 must come from the slider itself.
    setting().SliderValue();
    EXPECT_FLOAT_EQ(w.prefs().get_float(kVolumevaluefromslider), 0.25f);
    EXPECT_FLOAT_EQ(source("Voice").volume, 0.25f);
    for (AudioSource* s : canvas_sources()) EXPECT_FLOAT_EQ(s->volume, 1.0f);
    EXPECT_TRUE(log_contains("0.25"));

    // The next entry plays the stored volume, while the slider starts where the scene puts it.
    enter();
    EXPECT_FLOAT_EQ(source("Voice").volume, 0.25f);
    EXPECT_FLOAT_EQ(slider().value(), 0.9f);
}

TEST_F(SoundSettingTest, TheSettingsButtonShowsTheDialog) {
    enter();
    // Hidden at first, so the last check shows that the call opened it.
    ASSERT_FALSE(shown("Canvas/Settings"));
    setting().ShowDialogue();
    EXPECT_TRUE(shown("Canvas/Settings"));
}

}  // namespace
}  // namespace furrow
