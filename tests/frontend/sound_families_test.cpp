// The three sound families side by side: each switch changes its own key and target only, and
// each family's state survives a restart of the game and is applied again on entry.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "frontend/sound_controller.hpp"
#include "frontend/sound_setting.hpp"
#include "frontend/sound_settings.hpp"
#include "platform/ui/image.hpp"
#include "sound_scene.hpp"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// What each family stores and what it acts on.
struct SoundState {
    // A value of -1 stands for a key that was never stored. The first two keys run opposite ways:
    // 1 in sound_on_off means on, but 1 in sound_on means off.
    int sound_on_off, sound_on, vol;
    bool canvas_enabled, music_enabled, ambience_enabled;
    float master;
    // Compares every field, the float exactly. That works because the master volume is expected to
    // be precisely 0 or 1.
    friend bool operator==(const SoundState&, const SoundState&) = default;
};

// Lets GoogleTest print both states field by field when a comparison fails. It must stay in the
// struct's namespace to be found.
std::ostream& operator<<(std::ostream& o, const SoundState& s) {
    return o << "{SoundOnOff " << s.sound_on_off << ", SoundOn " << s.sound_on << ", vol " << s.vol << ", canvas "
             << s.canvas_enabled << ", music " << s.music_enabled << ", ambience " << s.ambience_enabled
             << ", master " << s.master << "}";
}

class SoundFamilies : public SoundScene {
protected:
    // The canvas counts as enabled only when both of its sources are, so a switch that reached
    // just one would read as off. The call to at() throws if a source is missing.
    SoundState state() {
        return {w.prefs().get_int(kSoundOnOff, -1),
                w.prefs().get_int(kSoundOn, -1),
                w.prefs().get_int(kVol, -1),
                canvas_sources().at(0)->enabled() && canvas_sources().at(1)->enabled(),
                source("Music").enabled(),
                source("Ambience").enabled(),
                master_volume()};
    }
};

template <class T>
T& first(World& w, const char* object) {
    // Dereferences both lookups unchecked, so the object must exist and carry the component.
    return *w.find(object)->get_component<T>();
}

// One switch as a pair of steps: press acts on the World, and expected_change makes the matching
// edit to a copy of the earlier state.
struct SwitchCase {
    const char* name;
    std::function<void(World&)> press;
    std::function<void(SoundState&)> expected_change;
};

class OneFamilyAtATime : public SoundFamilies, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(OneFamilyAtATime, ASwitchChangesOnlyItsOwnKeyAndTarget) {
    enter();
    SoundState before = state();
    // First run: the on/off family off, the source family on, the master volume on.
    EXPECT_EQ(before, (SoundState{-1, -1, -1, false, true, true, 1.0f}));
    GetParam().press(w);
    // Starting from the earlier state makes every field not edited a check that nothing else
    // changed. For the master volume, vol goes from -1 to 1 and master from 1 to 0, while the
    // sources stay enabled as they were.
    SoundState expected = before;
    GetParam().expected_change(expected);
    EXPECT_EQ(state(), expected);
}

// The last argument turns each case's name into part of the test's name, so names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, OneFamilyAtATime,
    ::testing::Values(SwitchCase{"OnOffAndVolume", [](World& w) { first<SoundSetting>(w, "Canvas").SoundOnOff(); },
                                 [](SoundState& s) { s.sound_on_off = 1, s.canvas_enabled = true; }},
                      SwitchCase{"SourceOnOff",
                                 [](World& w) { first<SoundSettings>(w, "MusicSettings").SoundOnOffButtonOnClick(); },
                                 [](SoundState& s) { s.sound_on = 1, s.music_enabled = false; }},
                      SwitchCase{"MasterVolume", [](World& w) { first<SoundController>(w, "MasterVolume").OffButton(); },
                                 [](SoundState& s) { s.vol = 1, s.master = 0.0f; }}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// Presses each family's switch once in a first World, so all three leave their first-run state,
// then checks that a second World on the same file comes up in the changed state.
TEST(SoundFamiliesRestart, EachFamilysStateIsStoredAndAppliedOnTheNextRun) {
    register_game_types();
    fs::path dir = fs::temp_directory_path() / ("furrow_sound_families_" + std::to_string(::getpid()));
    // Clears anything left under the same process id by an earlier run that did not finish, since
    // old preferences would change the first-run state.
    fs::remove_all(dir);
    fs::path file = dir / "prefs.txt";
    auto enter = [](World& world) {
        world.load_scene("SoundFamilies");
        world.frame(1.0f / 60.0f);
        world.frame(1.0f / 60.0f);
    };
    {
        World run(FURROW_TEST_FIXTURES "/frontend");
        // The store is opened before the scene is entered, because the entry reads it.
        run.prefs().open(file);
        enter(run);
        first<SoundSetting>(run, "Canvas").SoundOnOff();
        first<SoundSettings>(run, "MusicSettings").SoundOnOffButtonOnClick();
        first<SoundController>(run, "MasterVolume").OffButton();
    }  // the game ends; the store is written on the way out
    World second(FURROW_TEST_FIXTURES "/frontend");
    second.prefs().open(file);
    // Makes the 0 expected below a result of the entry and not of whatever the device held before.
    second.device().master_volume = 1.0f;  // a new run starts at full volume
    enter(second);
    auto object = [&](const char* path) -> GameObject& { return *second.find_path(path, true); };
    for (AudioSource* s : object("Canvas").get_components<AudioSource>()) EXPECT_TRUE(s->enabled());
    EXPECT_EQ(object("Canvas/Settings/SoundButton").get_component<Image>()->sprite, "on_picture");
    EXPECT_FALSE(object("Music").get_component<AudioSource>()->enabled());
    EXPECT_TRUE(object("MusicSettings/Off").active_self());
    EXPECT_FALSE(object("MusicSettings/On").active_self());
    // Pressing the source switch leaves the ambience enabled, as the single-switch test shows. The
    // stored value reaches it here, on the next entry.
    EXPECT_FALSE(object("Ambience").get_component<AudioSource>()->enabled());
    EXPECT_FLOAT_EQ(second.device().master_volume, 0.0f);
    EXPECT_TRUE(object("MasterVolume/OffIndicator").active_self());
    // The World lives until the end of the test, so the store is closed first; otherwise it would
    // still be open on a file whose directory is being deleted.
    second.prefs().close();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace furrow
