#pragma once
// Pointer input on widgets: what a press, release, click or drag delivers, and the interface every
// control that takes them implements (buttons, sliders, event triggers, joysticks, wheels...).

#include "platform/math.hpp"

namespace furrow {

struct PointerEvent {
    /// Where the pointer is, normalised inside the widget: (0, 0) bottom left, (1, 1) top right.
    Vec2 position{0.5f, 0.5f};
    /// Which pointer (finger or mouse button); presses and releases pair up by it.
    int pointer = 0;
};

/// A component that takes pointer input. The UI event system sends every call to each component
/// of the target object that implements this, in component order.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;

    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&) {}
    virtual void click(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}

    /// False while the control refuses input for its own reason (not interactable). The behaviour's
    /// enabled flag is checked by the event system.
    virtual bool accepts_pointer() const { return true; }
};

}  // namespace furrow
