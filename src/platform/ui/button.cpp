/*
 * Tracks which pointers hold the button, so that `pressed` lasts until the final one lifts, and
 * passes clicks to the listeners.
 */
#include "platform/ui/button.hpp"

#include <algorithm>

namespace furrow {

void Button::pointer_down(const PointerEvent& e) {
    if (std::find(held_by_.begin(), held_by_.end(), e.pointer) == held_by_.end()) held_by_.push_back(e.pointer);
    pressed = true;
}

void Button::pointer_up(const PointerEvent& e) {
    std::erase(held_by_, e.pointer);
    pressed = !held_by_.empty();
}

void Button::click(const PointerEvent&) { on_click.invoke(); }

void Button::on_disable() {
    // Forgets held pointers, so the button doesn't come back pressed.
    held_by_.clear();
    pressed = false;
}

void Button::fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("on_click", on_click);
    v("pressed", pressed);
}

}  // namespace furrow
