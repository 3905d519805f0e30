// The master-volume family: the engine's master volume and the two indicators.

#include <gtest/gtest.h>

#include "frontend/sound_controller.hpp"
#include "sound_scene.hpp"

namespace furrow {
namespace {

// Enters the scene with a chosen stored value, or presses the controller's two buttons, and checks
// the master volume, the stored key and the two indicators. A stored 1 means silence, while 0 or
// no value means full volume. Entry turns one indicator on and leaves the other alone, whereas the
// buttons switch both.
class SoundControllerTest : public SoundScene {
protected:
    SoundController& controller() { return component<SoundController>("MasterVolume"); }
    bool indicator(const char* name) { return object(std::string("MasterVolume/") + name).active_self(); }
};

struct EntryCase {
    int vol;                  // negative: never stored
    const char* other;        // the indicator the scene shows already
    float master;             // after entry
    const char* shown_after;  // the indicator entry shows
};

// Adds the parameter to the fixture in a class of its own, so that the plain button test can use
// the fixture without one.
class SoundControllerEntry : public SoundControllerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SoundControllerEntry, ShowsTheStoredStateAndLeavesTheOtherIndicatorAsTheSceneHasIt) {
    const EntryCase& c = GetParam();
    // A negative value skips the write, which leaves the key missing as on a first run.
    if (c.vol >= 0) w.prefs().set_int(kVol, c.vol);
    // Neither expected result is 0.3, so the entry must have set the volume in every case.
    w.device().master_volume = 0.3f;
    enter("SoundFamilies", [&] { object(std::string("MasterVolume/") + c.other).set_active(true); });
    EXPECT_FLOAT_EQ(master_volume(), c.master);
    EXPECT_TRUE(indicator(c.shown_after));
    EXPECT_TRUE(indicator(c.other)) << "not hidden by the entry";
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundControllerEntry,
                         ::testing::Values(EntryCase{-1, "OffIndicator", 1.0f, "OnIndicator"},  // first run: on
                                           EntryCase{0, "OffIndicator", 1.0f, "OnIndicator"},
                                           EntryCase{1, "OnIndicator", 0.0f, "OffIndicator"}));

TEST_F(SoundControllerTest, TheButtonsSwitchTheMasterVolumeAndBothIndicators) {
    enter();
    controller().OffButton();
    EXPECT_EQ(w.prefs().get_int(kVol), 1);
    EXPECT_FLOAT_EQ(master_volume(), 0.0f);
    EXPECT_FLOAT_EQ(effective_volume(source("Voice")), 0.0f) << "every source is silenced";
    EXPECT_FALSE(indicator("OnIndicator"));
    EXPECT_TRUE(indicator("OffIndicator"));

    controller().OnButton();
    EXPECT_EQ(w.prefs().get_int(kVol), 0);
    EXPECT_FLOAT_EQ(master_volume(), 1.0f);
    // With the master volume back at 1, the source is heard at its own volume again.
    EXPECT_FLOAT_EQ(effective_volume(source("Voice")), source("Voice").volume);
    EXPECT_TRUE(indicator("OnIndicator"));
    EXPECT_FALSE(indicator("OffIndicator"));
}

}  // namespace
}  // namespace furrow
