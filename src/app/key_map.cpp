#include "app/key_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/input_recorder.hpp"
#include "platform/game_object.hpp"
#include "platform/input_packages/steering_wheel.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr auto hold = KeyAction::hold;
constexpr auto click = KeyAction::click;
constexpr auto key = KeyAction::key;
constexpr auto steer = KeyAction::steer;
constexpr auto stick_x = KeyAction::stick_x;
constexpr auto stick_y = KeyAction::stick_y;
constexpr auto walk_left = KeyAction::walk_left;
constexpr auto walk_right = KeyAction::walk_right;
constexpr auto walk_up = KeyAction::walk_up;
constexpr auto walk_down = KeyAction::walk_down;

constexpr std::array kBindings = {
    // Pedals and steering buttons.
    KeyBinding{"Up", "Race", hold},
    KeyBinding{"W", "Race", hold},
    KeyBinding{"Down", "Reverse", hold},
    KeyBinding{"S", "Reverse", hold},
    KeyBinding{"Left", "Left", hold},
    KeyBinding{"A", "Left", hold},
    KeyBinding{"Right", "Right", hold},
    KeyBinding{"D", "Right", hold},
    KeyBinding{"Space", "Handbrake", hold},
    KeyBinding{"P", "PauseButton", click},
    KeyBinding{"T", "ToolButton", hold},  // episode 1's mower, held down to lower it
    // The farmer walks by the same keys (the levels' joystick and episode 1's).
    KeyBinding{"Up", "Joystick", walk_up},
    KeyBinding{"W", "Joystick", walk_up},
    KeyBinding{"Down", "Joystick", walk_down},
    KeyBinding{"S", "Joystick", walk_down},
    KeyBinding{"Left", "Joystick", walk_left},
    KeyBinding{"A", "Joystick", walk_left},
    KeyBinding{"Right", "Joystick", walk_right},
    KeyBinding{"D", "Joystick", walk_right},
    KeyBinding{"Up", "MobileJoystick", walk_up},
    KeyBinding{"W", "MobileJoystick", walk_up},
    KeyBinding{"Down", "MobileJoystick", walk_down},
    KeyBinding{"S", "MobileJoystick", walk_down},
    KeyBinding{"Left", "MobileJoystick", walk_left},
    KeyBinding{"A", "MobileJoystick", walk_left},
    KeyBinding{"Right", "MobileJoystick", walk_right},
    KeyBinding{"D", "MobileJoystick", walk_right},
    // Game pad: the left stick turns the steering wheel or walks the farmer, and steers and
    // drives by the buttons where neither is shown; the triggers are the pedals, the cross steers.
    KeyBinding{"Pad LeftX", "SteeringWheel", steer},
    KeyBinding{"Pad LeftX", "Joystick", stick_x},
    KeyBinding{"Pad LeftY", "Joystick", stick_y},
    KeyBinding{"Pad LeftX", "MobileJoystick", stick_x},
    KeyBinding{"Pad LeftY", "MobileJoystick", stick_y},
    KeyBinding{"Pad LeftX-", "Left", hold},
    KeyBinding{"Pad LeftX+", "Right", hold},
    KeyBinding{"Pad LeftY-", "Race", hold},
    KeyBinding{"Pad LeftY+", "Reverse", hold},
    KeyBinding{"Pad RightTrigger+", "Race", hold},
    KeyBinding{"Pad LeftTrigger+", "Reverse", hold},
    KeyBinding{"Pad DPLeft", "Left", hold},
    KeyBinding{"Pad DPRight", "Right", hold},
    KeyBinding{"Pad DPUp", "Race", hold},
    KeyBinding{"Pad DPDown", "Reverse", hold},
    KeyBinding{"Pad A", "Handbrake", hold},
    KeyBinding{"Pad Y", "C", key},  // the follow camera's view key
    KeyBinding{"Pad Start", "PauseButton", click},
    KeyBinding{"Pad X", "R", key},  // the vehicle's reset key
    KeyBinding{"Pad B", "Escape", key},
    KeyBinding{"Pad Back", "Escape", key},
};

}  // namespace

const std::span<const KeyBinding> kKeyBindings{kBindings};

void KeyMapper::keyboard(World& world, std::string_view name, bool down, InputRecorder* recorder) {
    world.input().key_event(name, down);
    if (recorder) recorder->key(name, down);
    input(world, name, down, recorder);
}

void KeyMapper::input(World& world, std::string_view name, bool down, InputRecorder* recorder) {
    for (const KeyBinding& b : bindings_) {
        if (b.input != name) continue;
        if (b.action == KeyAction::key) {
            world.input().key_event(b.target, down);
            if (recorder) recorder->key(b.target, down);
            continue;
        }
        if (b.action == KeyAction::steer || b.action == KeyAction::stick_x || b.action == KeyAction::stick_y) continue;
        if (is_walk(b.action)) {
            walk(world, b, down, recorder);
            continue;
        }
        if (b.action == KeyAction::click) {
            GameObject* o = down ? world.find(b.target) : nullptr;
            if (o && ui_click(*o).empty() && recorder) recorder->ui("click", *o);
            continue;
        }
        auto it = held_.find(b.target);
        if (down && it != held_.end() && !it->second.target) {
            held_.erase(it);  // what the key held has gone; this press is for whatever is there now
            it = held_.end();
        }
        if (down) {
            if (it == held_.end()) {
                GameObject* o = world.find(b.target);
                if (!o || !ui_press(*o, kKeyPointer).empty()) continue;
                if (recorder) recorder->ui("press", *o);
                it = held_.emplace(std::string(b.target), Held{Ref<GameObject>(o), {}}).first;
            }
            it->second.inputs.emplace(name);
        } else if (it != held_.end()) {
            auto& inputs = it->second.inputs;
            if (auto in = inputs.find(name); in != inputs.end()) inputs.erase(in);
            if (!inputs.empty()) continue;
            release(it->second, recorder);
            held_.erase(it);
        }
    }
}

void KeyMapper::axis(World& world, std::string_view name, float value, InputRecorder* recorder) {
    value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    bool analogue = false;
    for (const KeyBinding& b : bindings_)
        if (b.input == name && drag_analogue(world, b, value, recorder)) analogue = true;
    // Past half way presses, back under a quarter lets go; a dragged control takes the axis alone.
    const std::string n(name);
    half(world, n + "+", value, analogue, recorder);
    half(world, n + "-", -value, analogue, recorder);
}

void KeyMapper::half(World& world, const std::string& name, float value, bool analogue, InputRecorder* recorder) {
    const bool down = halves_down_.count(name) != 0;
    if (!down && !analogue && value > 0.5f) {
        halves_down_.insert(name);
        input(world, name, true, recorder);
    } else if (down && (analogue || value < 0.25f)) {
        halves_down_.erase(name);
        input(world, name, false, recorder);
    }
}

bool KeyMapper::drag_analogue(World& world, const KeyBinding& b, float value, InputRecorder* recorder) {
    if (b.action != KeyAction::steer && b.action != KeyAction::stick_x && b.action != KeyAction::stick_y) return false;
    auto it = dragged_.find(b.target);
    GameObject* o = world.find(b.target);
    if (it != dragged_.end() && it->second.target.get() != o) {
        dragged_.erase(it);  // what the stick dragged has gone, or another control took its name
        it = dragged_.end();
    }
    if (!o || !o->active_in_hierarchy()) {
        if (it != dragged_.end()) let_go(it->second, recorder);  // hidden while held: start afresh when shown
        return false;
    }
    if (it == dragged_.end()) it = dragged_.emplace(std::string(b.target), Dragged{Ref<GameObject>(o), {}, false, 0.0f}).first;
    Dragged& d = it->second;
    const Vec2 before = d.value;
    (b.action == KeyAction::stick_y ? d.value.y : d.value.x) = value;
    if (std::max(std::abs(d.value.x), std::abs(d.value.y)) < kAxisDeadZone) {
        let_go(d, recorder);
        return true;
    }
    if (d.held && before == d.value) return true;
    auto drag_at = [&](Vec2 at) {
        if (ui_drag(*o, at.x, at.y, kPadPointer).empty() && recorder) recorder->drag(*o, at);
    };
    if (b.action == KeyAction::steer) {
        // A finger on the rim: it takes hold at the top, then slides round to the angle in short
        // steps, as a finger would, so the wheel (which follows the change of the finger's angle)
        // turns by just that much. Going from one side to the other it touches the top on the way,
        // where the wheel takes the side it came from.
        const SteeringWheel* wheel = o->get_component<SteeringWheel>();
        const float lock = std::min(wheel ? wheel->maximum_angle : 120.0f, 170.0f);
        const float to = d.value.x * lock;
        if (!d.held) {
            d.finger = 0.0f;
            drag_at({0.5f, 0.9f});
        }
        auto slide = [&](float from, float until) {
            const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(until - from) / 20.0f)));
            for (int i = 1; i <= steps; ++i) {
                const float turn = glm::radians(from + (until - from) * static_cast<float>(i) / static_cast<float>(steps));
                drag_at({0.5f + 0.4f * std::sin(turn), 0.5f + 0.4f * std::cos(turn)});
            }
        };
        if (d.finger * to < 0.0f) {
            slide(d.finger, 0.0f);
            d.finger = 0.0f;
        }
        slide(d.finger, to);
        d.finger = to;
        d.held = true;
    } else {
        drag_to(d, d.value, recorder);
    }
    return true;
}

void KeyMapper::drag_to(Dragged& d, Vec2 value, InputRecorder* recorder) {
    d.value = value;
    GameObject* o = d.target.get();
    if (!o) return;
    if (value == Vec2(0.0f)) {
        let_go(d, recorder);
        return;
    }
    // The joystick's rectangle is its travel; a pad's y grows downwards.
    const Vec2 at{0.5f + 0.5f * value.x, 0.5f - 0.5f * value.y};
    if (ui_drag(*o, at.x, at.y, kPadPointer).empty() && recorder) recorder->drag(*o, at);
    d.held = true;
}

void KeyMapper::walk(World& world, const KeyBinding& b, bool down, InputRecorder* recorder) {
    std::set<KeyAction>& keys = walking_[std::string(b.target)];
    if (down)
        keys.insert(b.action);
    else
        keys.erase(b.action);
    GameObject* o = world.find(b.target);
    auto it = dragged_.find(b.target);
    if (it != dragged_.end() && it->second.target.get() != o) {
        dragged_.erase(it);  // what the keys pushed has gone
        it = dragged_.end();
    }
    if (!o || !o->active_in_hierarchy()) {
        if (it != dragged_.end()) let_go(it->second, recorder);
        return;
    }
    if (it == dragged_.end())
        it = dragged_.emplace(std::string(b.target), Dragged{Ref<GameObject>(o), {}, false, 0.0f}).first;
    auto held = [&](KeyAction a) { return keys.count(a) ? 1.0f : 0.0f; };
    Vec2 value{held(KeyAction::walk_right) - held(KeyAction::walk_left),
               held(KeyAction::walk_down) - held(KeyAction::walk_up)};
    if (value.x != 0.0f && value.y != 0.0f) value *= 0.70710678f;  // a diagonal to the rim, not past it
    drag_to(it->second, value, recorder);
}

void KeyMapper::let_go(Dragged& d, InputRecorder* recorder) {
    if (!d.held) return;
    d.held = false;
    GameObject* o = d.target.get();
    if (o && ui_release(*o, kPadPointer).empty() && recorder) recorder->ui("release", *o);
}

void KeyMapper::release(Held& held, InputRecorder* recorder) {
    GameObject* o = held.target.get();
    if (o && ui_release(*o, kKeyPointer).empty() && recorder) recorder->ui("release", *o);
}

void KeyMapper::release_all(InputRecorder* recorder) {
    for (auto& [target, held] : held_) release(held, recorder);
    held_.clear();
    for (auto& [target, dragged] : dragged_) let_go(dragged, recorder);
    dragged_.clear();
    halves_down_.clear();
    walking_.clear();
}

}  // namespace furrow
