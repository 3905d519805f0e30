#pragma once
// Pointer events on a plain picture, for held controls (pedals, steer buttons) that are not
// buttons: each pointer event calls its own listeners.

#include "platform/behaviour.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {

class EventTrigger : public Behaviour, public PointerTarget {
    FURROW_TYPE(EventTrigger)

public:
    UiEvent on_pointer_down;
    UiEvent on_pointer_up;
    UiEvent on_pointer_click;
    UiEvent on_drag;

    void pointer_down(const PointerEvent&) override { on_pointer_down.invoke(); }
    void pointer_up(const PointerEvent&) override { on_pointer_up.invoke(); }
    void click(const PointerEvent&) override { on_pointer_click.invoke(); }
    void drag(const PointerEvent&) override { on_drag.invoke(); }

    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
