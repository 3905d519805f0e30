#include "app/key_map.hpp"

#include <array>

#include "app/input_recorder.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr auto hold = KeyAction::hold;
constexpr auto click = KeyAction::click;
constexpr auto key = KeyAction::key;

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
    KeyBinding{"C", "CameraButton", click},
    KeyBinding{"P", "PauseButton", click},
    // Game pad: triggers are the pedals, the stick and the cross steer.
    KeyBinding{"Pad RightTrigger", "Race", hold},
    KeyBinding{"Pad LeftTrigger", "Reverse", hold},
    KeyBinding{"Pad LeftStick Up", "Race", hold},
    KeyBinding{"Pad LeftStick Down", "Reverse", hold},
    KeyBinding{"Pad LeftStick Left", "Left", hold},
    KeyBinding{"Pad LeftStick Right", "Right", hold},
    KeyBinding{"Pad DPLeft", "Left", hold},
    KeyBinding{"Pad DPRight", "Right", hold},
    KeyBinding{"Pad DPUp", "Race", hold},
    KeyBinding{"Pad DPDown", "Reverse", hold},
    KeyBinding{"Pad A", "Handbrake", hold},
    KeyBinding{"Pad Y", "CameraButton", click},
    KeyBinding{"Pad Start", "PauseButton", click},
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

void KeyMapper::release(Held& held, InputRecorder* recorder) {
    GameObject* o = held.target.get();
    if (o && ui_release(*o, kKeyPointer).empty() && recorder) recorder->ui("release", *o);
}

void KeyMapper::release_all(InputRecorder* recorder) {
    for (auto& [target, held] : held_) release(held, recorder);
    held_.clear();
}

}  // namespace furrow
