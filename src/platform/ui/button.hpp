#pragma once
// A push button: shows `pressed` while held, and a click calls its on_click listeners.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {

class Button : public Behaviour, public PointerTarget {
    FURROW_TYPE(Button)

public:
    bool interactable = true;
    UiEvent on_click;
    /// Held down by at least one pointer.
    bool pressed = false;

    void pointer_down(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void click(const PointerEvent& e) override;
    bool accepts_pointer() const override { return interactable; }

    void on_disable() override;
    void fields(FieldVisitor& v) override;

private:
    std::vector<int> held_by_;  // pointers holding it down; several fingers may press one button
};

}  // namespace furrow
