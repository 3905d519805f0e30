/*
 * Turns pushed-in key changes and axis levels into state that can be polled. Key changes wait in a
 * queue until begin_frame applies them in arrival order and stamps each edge with the frame
 * number.
 */
#include "platform/input.hpp"

namespace furrow {

void Input::key_event(std::string_view key, bool down) { queued_.emplace_back(std::string(key), down); }

void Input::set_axis(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end())
        axes_.emplace(std::string(axis), value);
    else
        it->second = value;
}

bool Input::key(std::string_view key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.held;
}

bool Input::key_down(std::string_view key) const {
    auto it = keys_.find(key);
    // Stamps start at 0, so frame 0 is ruled out or an untouched key would match.
    return it != keys_.end() && it->second.down_frame == frame_ && frame_ != 0;
}

bool Input::key_up(std::string_view key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.up_frame == frame_ && frame_ != 0;
}

float Input::axis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::begin_frame(std::uint64_t frame) {
    frame_ = frame;
    for (auto& [name, down] : queued_) {
        KeyState& k = keys_[name];
        // A repeated down while held is no new edge.
        if (down && !k.held) k.down_frame = frame;
        if (!down && k.held) k.up_frame = frame;
        k.held = down;
    }
    queued_.clear();
}

}  // namespace furrow
