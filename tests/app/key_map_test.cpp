// The key table: held keys press and release their control (once, however many keys hold it),
// click bindings click, pad buttons can stand for a key, missing controls make a key do nothing,
// a pad's stick turns the steering wheel and walks the joystick in proportion, its axes stand for
// buttons where neither is shown, and every control the table names exists in the game.

#include "app/key_map.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/input_recorder.hpp"
#include "app/menu_focus.hpp"
#include "platform/input_packages/steering_wheel.hpp"
#include "platform/input_packages/virtual_joystick.hpp"
#include "platform/json_fields.hpp"
#include "platform/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// A control that writes down the pointer events it gets.
class KeyProbe : public Behaviour, public PointerTarget {
    FURROW_TYPE(KeyProbe)

public:
    // Each event appends its own word and a semicolon, so comparing one string checks which events
    // came, how many and in what order.
    std::string trace;
    void pointer_down(const PointerEvent&) override { trace += "down;"; }
    void pointer_up(const PointerEvent&) override { trace += "up;"; }
    void click(const PointerEvent&) override { trace += "click;"; }
};

// Googletest builds a new fixture for each test, so every test starts with an empty world and a
// mapper that holds no keys. The objects a test creates are the only controls its keys can reach.
class KeyMapTest : public ::testing::Test {
protected:
    // Clearing the log matters to the test that scans log_lines() for errors: without it, lines
    // left by an earlier test in the same process would be counted.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
    }
    // The table finds its controls by object name, so the name given here must be one that it
    // targets. The reference points at a component on the created object and must not be used
    // after that object is destroyed.
    KeyProbe& control(const std::string& name) { return *world.create(name)->add_component<KeyProbe>(); }
    void press(const std::string& key, bool down) { keys.keyboard(world, key, down, nullptr); }

    World world;
    KeyMapper keys;
};

// W and Up are both bound to Race, so the control must stay held until the last of them is
// released. W down gives "down;", Up down adds nothing, W up adds nothing, and Up up adds
// "up;click;". A keeps its own hold on Left throughout.
TEST_F(KeyMapTest, HeldKeysPressTheirControlOnceAndReleaseItWithTheLastKey) {
    KeyProbe& race = control("Race");
    KeyProbe& left = control("Left");
    press("W", true);
    EXPECT_EQ(race.trace, "down;");
    press("Up", true);  // a second key on the same pedal
    EXPECT_EQ(race.trace, "down;");
    press("A", true);
    EXPECT_EQ(left.trace, "down;") << "drive and steer at once";
    press("W", false);
    EXPECT_EQ(race.trace, "down;") << "the arrow still holds the pedal";
    press("Up", false);
    EXPECT_EQ(race.trace, "down;up;click;");
    press("A", false);
    EXPECT_EQ(left.trace, "down;up;click;");
}

// A click binding delivers the whole down, up and click when the key goes down, so the key's
// release adds nothing. That differs from a held binding, whose up and click wait for the release.
TEST_F(KeyMapTest, ClickBindingsClickAndKeysWithoutTheirControlDoNothing) {
    KeyProbe& pause = control("PauseButton");
    press("P", true);
    EXPECT_EQ(pause.trace, "down;up;click;");
    press("P", false);
    EXPECT_EQ(pause.trace, "down;up;click;");
    press("Space", true);  // no Handbrake in this scene
    press("Space", false);
    // The second round covers a control that exists but is inactive. It must be treated like a
    // missing one, so the trace stays empty.
    KeyProbe& hidden = control("Handbrake");
    hidden.game_object().set_active(false);
    press("Space", true);
    press("Space", false);
    EXPECT_EQ(hidden.trace, "");
    // A key without a control is an ordinary situation, since not every scene has every control,
    // so it must not be logged as an error either.
    for (const LogLine& l : log_lines()) EXPECT_NE(l.level, LogLevel::error) << l.text;
}

TEST_F(KeyMapTest, AControlThatGoesAwayWhileHeldIsNotReleasedLater) {
    KeyProbe& brake = control("Handbrake");
    press("Space", true);
    // The control goes away between the key's press and its release. From here on the brake
    // reference is dangling, which is why the rest of the test works on a new object of the same
    // name.
    world.destroy_now(&brake.game_object());
    press("Space", false);  // nothing to release, and nothing breaks
    KeyProbe& again = control("Handbrake");
    press("Space", true);
    // Exactly one "down;" shows that nothing of the old hold is left. If the destroyed control
    // still counted as held, this press would pass for a second key on it and the trace would be
    // empty.
    EXPECT_EQ(again.trace, "down;") << "the next press presses the new control";
}

TEST_F(KeyMapTest, KeyboardKeysReachTheGameAndPadButtonsOnlyThroughTheTable) {
    control("Race");
    press("W", true);
    keys.input(world, "Pad B", true, nullptr);             // stands for the back key
    keys.input(world, "Pad X", true, nullptr);             // stands for the vehicle's reset key
    keys.input(world, "Pad Y", true, nullptr);             // and for the camera's view key
    keys.input(world, "Pad LeftShoulder", true, nullptr);  // bound to nothing
    // Key edges are read after a frame. The press and the release of Pad B are put in separate
    // frames so that key_down and key_up can each be seen.
    world.frame(1.0f / 60);
    EXPECT_TRUE(world.input().key_down("W"));
    EXPECT_TRUE(world.input().key_down("Escape"));
    EXPECT_TRUE(world.input().key_down("R"));
    EXPECT_TRUE(world.input().key_down("C"));
    // The game must see a pad button only as the key it stands for, never under its own name,
    // whether the button is bound (Pad X) or not (Pad LeftShoulder).
    EXPECT_FALSE(world.input().key("Pad X"));
    EXPECT_FALSE(world.input().key("Pad LeftShoulder"));
    keys.input(world, "Pad B", false, nullptr);
    world.frame(1.0f / 60);
    EXPECT_TRUE(world.input().key_up("Escape"));
}

TEST_F(KeyMapTest, WhatTheKeysDeliverIsRecorded) {
    control("Race");
    std::ostringstream script;
    InputRecorder recorder(script, world, {});
    keys.keyboard(world, "W", true, &recorder);
    // The finished frame becomes the "frames 1" line between press and release. No frame ends
    // after that, so the remaining lines follow each other directly.
    recorder.frame_done();
    keys.keyboard(world, "W", false, &recorder);
    keys.keyboard(world, "Space", true, &recorder);  // no Handbrake: only the key itself
    // The key line comes before the line for the control it moves, both on press and on release.
    // The text is searched for rather than compared whole, so anything written ahead of "boot"
    // does not matter.
    EXPECT_NE(script.str().find("boot\nkey W down\npress Race\nframes 1\nkey W up\nrelease Race\nkey Space down\n"),
              std::string::npos)
        << script.str();
}

TEST_F(KeyMapTest, ReleasingEverythingLetsGoOfHeldControls) {
    KeyProbe& race = control("Race");
    KeyProbe& right = control("Right");
    press("W", true);
    press("D", true);
    // Everything held is let go as if its keys had been released, so each control gets its up and
    // click. The mapper must also forget the keys, or the later release of W would send Race a
    // second "up;click;".
    keys.release_all(nullptr);
    EXPECT_EQ(race.trace, "down;up;click;");
    EXPECT_EQ(right.trace, "down;up;click;");
    press("W", false);  // the key's own release later changes nothing
    EXPECT_EQ(race.trace, "down;up;click;");
}

TEST_F(KeyMapTest, TheStickTurnsTheSteeringWheelInProportionAndLetsItGoAtRest) {
    GameObject* o = world.create("SteeringWheel");
    o->add_component<Rect>()->size = {300, 300};
    auto* wheel = o->add_component<SteeringWheel>();
    // The wheel's angle is the stick's share of this maximum: 0.5 gives 60 degrees, and -0.25
    // gives -30.
    wheel->maximum_angle = 120.0f;
    // Right is what the stick would press if no wheel were shown. It is here to prove that the
    // wheel takes precedence even at full deflection.
    KeyProbe& right = control("Right");
    struct Step {
        float stick, angle;
    };
    // The steps cross the centre without stopping there, from 120 to -30 and back to 90, so each
    // angle must follow from the stick's current value and not add to the previous one.
    for (const Step& s : {Step{0.5f, 60.0f}, Step{1.0f, 120.0f}, Step{-0.25f, -30.0f}, Step{0.75f, 90.0f}}) {
        keys.axis(world, "Pad LeftX", s.stick, nullptr);
        EXPECT_NEAR(wheel->angle(), s.angle, 0.5f) << "stick at " << s.stick;
    }
    EXPECT_TRUE(ui_is_held(*o, kPadPointer));
    EXPECT_EQ(right.trace, "") << "the wheel takes the stick, not the steer button";
    // A stick seldom rests at exactly zero, so a small value such as 0.05 must already count as
    // rest and release the wheel.
    keys.axis(world, "Pad LeftX", 0.05f, nullptr);
    EXPECT_FALSE(ui_is_held(*o, kPadPointer)) << "back at rest the wheel is let go and turns back";
}

TEST_F(KeyMapTest, TheStickWalksTheJoystickBothWays) {
    GameObject* o = world.create("Joystick");
    o->add_component<Rect>()->size = {240, 240};
    auto* stick = o->add_component<VirtualJoystick>();
    // With no dead zone the joystick reports small offsets too, so its value can be compared
    // directly with the stick's.
    stick->dead_zone = 0.0f;
    keys.axis(world, "Pad LeftX", 0.5f, nullptr);
    // The pad's vertical axis grows downwards while the joystick's value grows upwards, so the
    // sign flips: -0.5 in gives 0.5 out.
    keys.axis(world, "Pad LeftY", -0.5f, nullptr);  // pushed away from the player: up
    EXPECT_NEAR(stick->value().x, 0.5f, 0.01f);
    EXPECT_NEAR(stick->value().y, 0.5f, 0.01f);
    keys.axis(world, "Pad LeftX", 0.0f, nullptr);
    // Both axes share one hold on the joystick, which ends only when both are at rest. Letting go
    // on the first zero would drop the upward push.
    EXPECT_TRUE(stick->held()) << "still pushed up";
    keys.axis(world, "Pad LeftY", 0.0f, nullptr);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->value(), Vec2(0.0f));
}

TEST_F(KeyMapTest, TheArrowsAndWasdWalkTheJoystickEightWays) {
    GameObject* o = world.create("Joystick");
    o->add_component<Rect>()->size = {240, 240};
    auto* stick = o->add_component<VirtualJoystick>();
    stick->dead_zone = 0.0f;
    press("Up", true);
    EXPECT_NEAR(stick->value().x, 0.0f, 0.01f);
    EXPECT_NEAR(stick->value().y, 1.0f, 0.01f) << "all the way up";
    press("D", true);
    // Up and right together would be (1, 1), longer than the joystick can reach. Scaled back to
    // length 1, each part is 1 / sqrt(2), about 0.707.
    EXPECT_NEAR(stick->value().x, 0.707f, 0.01f) << "up and right: a diagonal to the rim";
    EXPECT_NEAR(stick->value().y, 0.707f, 0.01f);
    press("Up", false);
    EXPECT_NEAR(stick->value().x, 1.0f, 0.01f);
    EXPECT_NEAR(stick->value().y, 0.0f, 0.01f);
    press("A", true);  // right and left at once cancel out: the knob goes back to rest
    // The hold follows the sum of the directions, not the number of keys down. D and A give 1 - 1
    // = 0, so the joystick is released with both keys still held, and letting go of D then leaves
    // -1 from A.
    EXPECT_FALSE(stick->held());
    press("D", false);
    EXPECT_NEAR(stick->value().x, -1.0f, 0.01f);
    press("A", false);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->value(), Vec2(0.0f));
}

TEST_F(KeyMapTest, TheWalkingKeysKeepTheArrowsFromTheMenuFocusOnlyWhileTheJoystickIsShown) {
    // This object is named differently from the joystick in the tests above, so the walking keys
    // have to recognise both names.
    GameObject* o = world.create("MobileJoystick");
    o->add_component<Rect>()->size = {240, 240};
    o->add_component<VirtualJoystick>();
    EXPECT_TRUE(key_holds_control(world, "Left", kKeyBindings));
    EXPECT_FALSE(key_holds_control(world, "Tab", kKeyBindings));
    o->set_active(false);
    EXPECT_FALSE(key_holds_control(world, "Left", kKeyBindings)) << "no joystick shown: the arrows move the focus";
}

// Where no analogue control is shown, each half of an axis is a button: pressed past half way,
// let go back under a quarter.
struct HalfCase {
    const char* name;
    const char* axis;
    // Sent one after another to the same mapper. The order matters, because a value between a
    // quarter and a half keeps whatever state came before it.
    std::vector<float> values;
    const char* control;
    const char* trace;
};

// KeyMapTest is already a googletest Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class AxisHalves : public KeyMapTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(AxisHalves, PressPastHalfAndLetGoUnderAQuarter) {
    KeyProbe& probe = control(GetParam().control);
    for (float v : GetParam().values) keys.axis(world, GetParam().axis, v, nullptr);
    EXPECT_EQ(probe.trace, GetParam().trace);
}

// With 0.3, 0.6, 0.9 the first value does nothing, the second presses and the third must not press
// again. With 0.6, 0.3, 0.2 the hold survives 0.3 and ends at 0.2. The first field becomes part of
// the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pad, AxisHalves,
    ::testing::Values(HalfCase{"TriggerPressesThePedal", "Pad RightTrigger", {0.3f, 0.6f, 0.9f}, "Race", "down;"},
                      HalfCase{"TriggerHeldBetweenAQuarterAndAHalf", "Pad RightTrigger", {0.6f, 0.3f}, "Race", "down;"},
                      HalfCase{"TriggerLetGo", "Pad RightTrigger", {0.6f, 0.3f, 0.2f}, "Race", "down;up;click;"},
                      HalfCase{"LeftTriggerReverses", "Pad LeftTrigger", {1.0f, 0.0f}, "Reverse", "down;up;click;"},
                      HalfCase{"StickLeftSteersLeft", "Pad LeftX", {-0.7f}, "Left", "down;"},
                      HalfCase{"StickRightIsNotLeft", "Pad LeftX", {0.7f}, "Left", ""},
                      HalfCase{"StickUpDrives", "Pad LeftY", {-0.8f, -0.1f}, "Race", "down;up;click;"},
                      HalfCase{"StickDownReverses", "Pad LeftY", {0.8f}, "Reverse", "down;"}),
    [](const ::testing::TestParamInfo<HalfCase>& i) { return std::string(i.param.name); });

TEST_F(KeyMapTest, WhatTheStickDoesIsRecordedAsDragsAndARelease) {
    GameObject* o = world.create("SteeringWheel");
    o->add_component<Rect>()->size = {300, 300};
    o->add_component<SteeringWheel>();
    std::ostringstream script;
    InputRecorder recorder(script, world, {});
    keys.axis(world, "Pad LeftX", 1.0f, &recorder);
    keys.axis(world, "Pad LeftX", 0.0f, &recorder);
    const std::string s = script.str();
    // The first drag has a fixed place, and another must follow it directly. Where the second one
    // lands is left open, so the test does not depend on the turning geometry.
    EXPECT_NE(s.find("drag SteeringWheel 0.5 0.9\ndrag SteeringWheel "), std::string::npos) << s;
    EXPECT_NE(s.find("release SteeringWheel\n"), std::string::npos) << s;
}

// Collects names from the whole tree: each object, its children at any depth, and the children
// that an override adds. Objects without a name contribute an empty string.
void object_names(const Json& objects, std::set<std::string>& out) {
    for (const Json& o : objects) {
        out.insert(o.value("name", ""));
        if (o.contains("children")) object_names(o["children"], out);
        if (o.contains("override"))
            for (const auto& [path, keys] : o["override"].items())
                if (keys.contains("children")) object_names(keys["children"], out);
    }
}

// A binding naming an object the game does not have would silently do nothing.
TEST(KeyBindings, EveryControlTheTableNamesIsInTheGame) {
    // Names from all the files go into one set, so a control passes if at least one of them has
    // it.
    std::set<std::string> names;
    for (const char* file : {"prefabs/driving_hud.json", "prefabs/farmer.json", "prefabs/joystick_hud.json",
                             "scenes/MainGameplay.json", "prefabs/tool_hud.json", "scenes/Episode1.json"}) {
        std::ifstream in(World::default_asset_dir() / file);
        // With exceptions off, a missing or malformed file yields a discarded value, which the
        // assertion below reports with the file's name.
        Json doc = Json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        // A document with an "objects" list is walked through that list. One without it is itself
        // the root object and is wrapped in an array so that the same walk serves both.
        object_names(doc.contains("objects") ? doc["objects"] : Json::array({doc}), names);
    }
    for (const KeyBinding& b : kKeyBindings) {
        // For this action the target is a key name, not an object, so it is checked against a
        // fixed list. A binding that stands for another key needs that key added here.
        if (b.action == KeyAction::key) {
            // The keys the game reads: the back key, the vehicles' reset key, the camera's view key.
            EXPECT_TRUE(b.target == "Escape" || b.target == "R" || b.target == "C") << b.input << " -> " << b.target;
            continue;
        }
        EXPECT_TRUE(names.count(std::string(b.target))) << b.input << " -> " << b.target;
    }
}

}  // namespace
}  // namespace furrow
