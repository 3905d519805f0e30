#pragma once
// Keyboard and game pad stand-ins for the on-screen controls: one table of bindings, each naming
// an input, the scene object it works (by name or path) and what it does to it. A binding whose
// object is not in the scene (or not active) does nothing.
//
// Keyboard keys also reach the game's own input under their SDL names, whatever the table says,
// so Escape is the back key; the table's `key` action gives game pad buttons a key name.
//
// A game pad's sticks and triggers are axes ("Pad LeftX", -1 left .. 1 right; "Pad LeftY", -1 up
// .. 1 down; "Pad RightTrigger", 0 .. 1). An axis works its analogue bindings (the steering wheel,
// the walking joystick) when their control is shown; otherwise it stands for two buttons, "NAME+"
// and "NAME-", pressed past half way and let go back under a quarter, which work the held controls.

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace furrow {

class World;
class GameObject;
class InputRecorder;

enum class KeyAction {
    hold,   // down presses the object, up releases it (pedals, steering buttons)
    click,  // down clicks it
    key,    // down and up reach the game's input as the key named by `target`
    steer,  // an axis turns the steering wheel to that share of its full lock, by drags
    stick_x,  // an axis moves the joystick's knob across, by drags
    stick_y,  // an axis moves the joystick's knob up and down (positive down), by drags
    // A key held pushes the joystick's knob all the way that way (with the others held, diagonally).
    walk_left,
    walk_right,
    walk_up,
    walk_down,
};

/// True for the four walk_ actions.
constexpr bool is_walk(KeyAction a) {
    return a == KeyAction::walk_left || a == KeyAction::walk_right || a == KeyAction::walk_up ||
           a == KeyAction::walk_down;
}

struct KeyBinding {
    std::string_view input;   // SDL key name ("W", "Space") or game pad input ("Pad A")
    std::string_view target;  // object name or path, or a key name for KeyAction::key
    KeyAction action;
};

/// The game's bindings, on the driving HUD's controls (assets/prefabs/driving_hud.json): the held
/// "Race", "Reverse", "Left", "Right" and "Handbrake" and the "SteeringWheel"; the farmer's
/// walking "Joystick" (assets/prefabs/farmer.json), walked by the arrows and WASD too, and
/// episode 1's "MobileJoystick"; the level's and the episode's "PauseButton";
/// and episode 1's held "ToolButton" (assets/prefabs/tool_hud.json). The keys the
/// game reads itself need no binding: C is the follow camera's view key (the HUD's camera button
/// changes the same view by touch, so C does not click it too), R the vehicles' reset key.
extern const std::span<const KeyBinding> kKeyBindings;

/// The pointer id key presses use, apart from the mouse (0) and fingers (1 and up).
inline constexpr int kKeyPointer = 1000;
/// The pointer id the game pad's sticks drag with.
inline constexpr int kPadPointer = 1001;
/// An analogue axis within this of its rest lets go of what it drags.
inline constexpr float kAxisDeadZone = 0.15f;

class KeyMapper {
public:
    explicit KeyMapper(std::span<const KeyBinding> bindings = kKeyBindings) : bindings_(bindings) {}

    /// A keyboard key went down or up (repeats are not passed): it reaches the game's input under
    /// its name, then its bindings run; what was delivered is recorded.
    void keyboard(World& world, std::string_view name, bool down, InputRecorder* recorder);
    /// A game pad input went down or up: only its bindings run.
    void input(World& world, std::string_view name, bool down, InputRecorder* recorder);
    /// A game pad axis moved to `value` (clamped to -1..1): its analogue bindings drag their
    /// control, or else its "+" and "-" inputs go down and up; what was delivered is recorded.
    void axis(World& world, std::string_view name, float value, InputRecorder* recorder);
    /// Lets go of everything the keys hold (the window lost focus).
    void release_all(InputRecorder* recorder);

private:
    struct Held {
        Ref<GameObject> target;
        std::set<std::string, std::less<>> inputs;  // it is released when the last of them goes up
    };
    // A control an axis drags: where the axes put it, and whether the pad's pointer holds it.
    struct Dragged {
        Ref<GameObject> target;
        Vec2 value{0.0f};
        bool held = false;
        float finger = 0.0f;  // degrees round a steering wheel's rim from the top, clockwise
    };
    void release(Held& held, InputRecorder* recorder);
    bool drag_analogue(World& world, const KeyBinding& binding, float value, InputRecorder* recorder);
    void let_go(Dragged& d, InputRecorder* recorder);
    /// Drags `d` to `value` (each axis -1..1, y up), or lets go of it at rest.
    void drag_to(Dragged& d, Vec2 value, InputRecorder* recorder);
    /// A walking key went down or up: the joystick it pushes follows the walking keys held.
    void walk(World& world, const KeyBinding& binding, bool down, InputRecorder* recorder);
    /// One half of an axis as a button: `value` is the axis toward that half.
    void half(World& world, const std::string& name, float value, bool analogue, InputRecorder* recorder);

    std::span<const KeyBinding> bindings_;
    std::map<std::string, Held, std::less<>> held_;  // by binding target
    std::map<std::string, Dragged, std::less<>> dragged_;  // by binding target
    std::set<std::string, std::less<>> halves_down_;  // the "+" and "-" inputs axes hold down
    std::map<std::string, std::set<KeyAction>, std::less<>> walking_;  // by binding target: walk keys down
};

}  // namespace furrow
