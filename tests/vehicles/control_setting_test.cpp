// The on-screen controls' handlers and the driving HUD that wires them: each press and release
// writes its control float, the last event wins, and the HUD's pedals, steer buttons, handbrake,
// camera button and steering wheel reach the store through their real wiring.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"
#include "vehicles/control_setting.hpp"
#include "vehicles/steering_wheel_extension.hpp"

namespace furrow {
namespace {

// Drives the control handlers in two ways, by name on a lone component and through pointer events
// on the HUD prefab loaded from disk, then reads the resulting floats from the world's preference
// store. The HUD fixture needs its scratch asset folder on disk before its world is constructed,
// and deletes the folder afterwards. Table-driven tests clear the store between cases, so that a
// value left by one case cannot pass for the result of the next. Reads use -99 as the default,
// which tells a key that was never written from one holding 0.
class ControlSettingTest : public ::testing::Test {
protected:
    ControlSettingTest() {
        log_set_echo(false);
        register_game_types();
        controls = w.create("Controls")->add_component<ControlSetting>();
        w.frame(1.0f / 60.0f);
    }
    // A failed assertion leaves only this helper, not the calling test, which carries on to its
    // own check of the stored value.
    void call(const std::string& handler) { ASSERT_TRUE(call_method(*controls, handler)) << handler; }

    World w;
    ControlSetting* controls = nullptr;
};

TEST_F(ControlSettingTest, EachHandlerWritesItsFloat) {
    struct Case {
        const char* handler;
        std::string_view key;
        float value;
    };
    const Case cases[] = {
        {"Race_D", kRace, 1.0f},     {"Race_U", kRace, 0.0f},   {"Reverse_D", kRace, -1.0f},
        {"Reverse_U", kRace, 0.0f},  {"LeftDown", kMove, -1.0f}, {"LeftUp", kMove, 0.0f},
        {"RightDown", kMove, 1.0f},  {"RightUp", kMove, 0.0f},  {"HB_D", kBrake, 1.0f},
        {"HB_U", kBrake, 0.0f},      {"cam", kCam, 1.0f},
    };
    for (const Case& c : cases) {
        // Filling the key first makes the check prove that an existing value is overwritten, not
        // merely that a missing one is created.
        w.prefs().set_float(c.key, 7.0f);  // a value no handler writes
        call(c.handler);
        EXPECT_EQ(w.prefs().get_float(c.key, -99.0f), c.value) << c.handler;
        // The handler touches its own key only.
        for (std::string_view other : {kRace, kMove, kBrake, kCam, kSteer})
            if (other != c.key) {
                // Testing for presence instead of value also catches a handler that writes 0 to a
                // foreign key.
                EXPECT_FALSE(w.prefs().has_key(other)) << c.handler << " wrote " << other;
            }
        // The presence check above depends on this: otherwise the next case would find the key of
        // this one and fail.
        w.prefs().clear();
    }
}

TEST_F(ControlSettingTest, TheLastEventWins) {
    struct Case {
        const char* what;
        std::vector<const char*> events;
        std::string_view key;
        float value;
    };
    const Case cases[] = {
        {"reverse while the accelerator is held", {"Race_D", "Reverse_D"}, kRace, -1.0f},
        {"letting go of the accelerator with reverse still held", {"Race_D", "Reverse_D", "Race_U"}, kRace, 0.0f},
        {"letting go of reverse with the accelerator still held", {"Reverse_D", "Race_D", "Reverse_U"}, kRace, 0.0f},
        {"the accelerator after reverse was released", {"Reverse_D", "Reverse_U", "Race_D"}, kRace, 1.0f},
        {"right while left is held", {"LeftDown", "RightDown"}, kMove, 1.0f},
        {"letting go of left with right still held", {"LeftDown", "RightDown", "LeftUp"}, kMove, 0.0f},
        {"the handbrake again", {"HB_D", "HB_U", "HB_D"}, kBrake, 1.0f},
    };
    for (const Case& c : cases) {
        w.prefs().clear();
        // The handlers share one float per control pair and keep no record of what is held.
        // Race_D, Reverse_D, Race_U therefore leaves 1, then -1, then 0.
        for (const char* e : c.events) call(e);
        EXPECT_EQ(w.prefs().get_float(c.key, -99.0f), c.value) << c.what;
    }
}

// ---- the driving HUD prefab --------------------------------------------------------------------

// A scene holding only the HUD prefab, built from the real prefab files (the HUD and the canvas it
// is made of) in a scratch asset folder.
class DrivingHud : public ::testing::Test {
protected:
    static std::filesystem::path asset_dir() {
        namespace fs = std::filesystem;
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the same name, hence the overwrite options on the copies.
        fs::path dir = fs::temp_directory_path() / ("furrow_driving_hud_" + std::to_string(::getpid()));
        fs::create_directories(dir / "prefabs");
        fs::copy(FURROW_TEST_FIXTURES "/vehicles_controls/scenes", dir / "scenes",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The scene comes from the test fixtures, but these prefabs come from the real asset
        // folder, so a change to the game's HUD is tested here. The world sees only what is
        // copied: another prefab used by the HUD would have to join this list.
        for (const char* prefab : {"driving_hud.json", "screen_canvas.json"})
            fs::copy_file(std::string(FURROW_ASSET_DIR "/prefabs/") + prefab, dir / "prefabs" / prefab,
                          fs::copy_options::overwrite_existing);
        return dir;
    }

    DrivingHud() : dir_(asset_dir()), w(dir_) {
        log_set_echo(false);
        // Cleared before the load, so the error check in LoadsWithEveryControlInPlace covers the
        // loading and the first two frames but nothing earlier.
        log_clear();
        register_game_types();
        w.load_scene("HudProbe");
        w.frame(1.0f / 60.0f);
        w.frame(1.0f / 60.0f);
    }
    ~DrivingHud() override {
        std::error_code ec;
        // The overload taking an error code reports a failed delete without throwing; an exception
        // leaving a destructor would end the whole test run.
        std::filesystem::remove_all(dir_, ec);
    }

    // Returns a reference and throws on a missing control, so a renamed object in the prefab ends
    // the test with its name instead of a null dereference.
    GameObject& control(const std::string& name) {
        GameObject* o = w.find("DrivingHUD/" + name);
        if (!o) throw MissingObjectError("no control " + name);
        return *o;
    }
    float stored(std::string_view key) { return w.prefs().get_float(key, -99.0f); }

    // Must stay declared before the world: members are initialized in declaration order, and the
    // world's constructor takes this path.
    std::filesystem::path dir_;
    World w;
};

TEST_F(DrivingHud, LoadsWithEveryControlInPlace) {
    ASSERT_EQ(w.active_scene().name(), "HudProbe");
    // The lookup is told to include inactive objects, because the wheel has to be found although
    // it is hidden.
    for (const char* name : {"SteeringWheel", "SteeringWheel/WheelImage", "Left", "Right", "Race", "Reverse",
                             "Handbrake", "CameraButton", "GetOutSlot"})
        EXPECT_NE(w.find_path(std::string("DrivingHUD/") + name, true), nullptr) << name;
    // The wheel-collider machines steer by the buttons: the wheel ("steer") waits hidden.
    EXPECT_FALSE(w.find_path("DrivingHUD/SteeringWheel", true)->active_self());
    EXPECT_NE(w.find("DrivingHUD/Left"), nullptr);
    for (const LogLine& line : log_lines()) EXPECT_NE(line.level, LogLevel::error) << line.text;
}

TEST_F(DrivingHud, HeldControlsWriteOnPressAndOnRelease) {
    struct Case {
        const char* control;
        std::string_view key;
        float pressed;
    };
    const Case cases[] = {
        {"Race", kRace, 1.0f}, {"Reverse", kRace, -1.0f}, {"Left", kMove, -1.0f},
        {"Right", kMove, 1.0f}, {"Handbrake", kBrake, 1.0f},
    };
    for (const Case& c : cases) {
        w.prefs().clear();
        ASSERT_EQ(ui_press(control(c.control)), "") << c.control;
        EXPECT_EQ(stored(c.key), c.pressed) << c.control << " held";
        // A frame passes without a new event, to show that the float stays as the press left it
        // while the control is held.
        w.frame(1.0f / 60.0f);
        EXPECT_EQ(stored(c.key), c.pressed) << c.control << " still held a frame later";
        ASSERT_EQ(ui_release(control(c.control)), "") << c.control;
        EXPECT_EQ(stored(c.key), 0.0f) << c.control << " released";
    }
}

TEST_F(DrivingHud, TwoFingersOnThePedalsTheLastEventWins) {
    // The second argument tells the fingers apart, and each release names the finger that made the
    // press.
    ui_press(control("Race"), 0);
    ui_press(control("Reverse"), 1);
    EXPECT_EQ(stored(kRace), -1.0f);
    ui_release(control("Race"), 0);
    EXPECT_EQ(stored(kRace), 0.0f) << "reverse is still held, but the release came last";
    ui_release(control("Reverse"), 1);
    EXPECT_EQ(stored(kRace), 0.0f);
}

TEST_F(DrivingHud, TheCameraButtonStoresCamAndTheWheelStoresSteer) {
    ASSERT_EQ(ui_click(control("CameraButton")), "");
    EXPECT_EQ(stored(kCam), 1.0f);

    w.find_path("DrivingHUD/SteeringWheel", true)->set_active(true);  // as a drivetrain machine's scene shows it
    GameObject& wheel = control("SteeringWheel");
    // Positions are fractions of the wheel's rectangle: the first drag takes hold at the middle of
    // the top edge, the second moves to the middle of the right edge.
    ASSERT_EQ(ui_drag(wheel, 0.5f, 1.0f), "");
    ASSERT_EQ(ui_drag(wheel, 1.0f, 0.5f), "");  // a quarter turn clockwise
    EXPECT_NEAR(stored(kSteer), 0.75f, 1e-5f);
    // The picture is a child that turns on its own. Positive angles about z run counter-clockwise,
    // so a clockwise quarter turn reads as -90.
    EXPECT_LT(quat_angle(control("SteeringWheel/WheelImage").transform().local_rotation(),
                         quat_from_euler({0.0f, 0.0f, -90.0f})),
              0.01f);
    ui_release(wheel);
}

}  // namespace
}  // namespace furrow
