#pragma once
// Keyboard and game pad stand-ins for the on-screen controls: one table of bindings, each naming
// an input, the scene object it works (by name or path) and what it does to it. A binding whose
// object is not in the scene (or not active) does nothing.
//
// Keyboard keys also reach the game's own input under their SDL names, whatever the table says,
// so Escape is the back key; the table's `key` action gives game pad buttons a key name.

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/object.hpp"

namespace furrow {

class World;
class GameObject;
class InputRecorder;

enum class KeyAction {
    hold,   // down presses the object, up releases it (pedals, steering buttons)
    click,  // down clicks it
    key,    // down and up reach the game's input as the key named by `target`
};

struct KeyBinding {
    std::string_view input;   // SDL key name ("W", "Space") or game pad input ("Pad A")
    std::string_view target;  // object name or path, or a key name for KeyAction::key
    KeyAction action;
};

/// The game's bindings, on the driving HUD's controls (assets/prefabs/driving_hud.json): the held
/// "Race", "Reverse", "Left", "Right" and "Handbrake", the "CameraButton", and the level's
/// "PauseButton".
extern const std::span<const KeyBinding> kKeyBindings;

/// The pointer id key presses use, apart from the mouse (0) and fingers (1 and up).
inline constexpr int kKeyPointer = 1000;

class KeyMapper {
public:
    explicit KeyMapper(std::span<const KeyBinding> bindings = kKeyBindings) : bindings_(bindings) {}

    /// A keyboard key went down or up (repeats are not passed): it reaches the game's input under
    /// its name, then its bindings run; what was delivered is recorded.
    void keyboard(World& world, std::string_view name, bool down, InputRecorder* recorder);
    /// A game pad input went down or up: only its bindings run.
    void input(World& world, std::string_view name, bool down, InputRecorder* recorder);
    /// Lets go of everything the keys hold (the window lost focus).
    void release_all(InputRecorder* recorder);

private:
    struct Held {
        Ref<GameObject> target;
        std::set<std::string, std::less<>> inputs;  // it is released when the last of them goes up
    };
    void release(Held& held, InputRecorder* recorder);

    std::span<const KeyBinding> bindings_;
    std::map<std::string, Held, std::less<>> held_;  // by binding target
};

}  // namespace furrow
