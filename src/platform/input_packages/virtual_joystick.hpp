#pragma once
// The on-screen joystick of the virtual-input package: dragging moves the knob and writes two
// named input axes in -1..1 (by default "Horizontal" and "Vertical"); releasing it, or hiding it,
// puts the knob back in the middle and the axes to 0.
//
// The joystick's own rectangle is its travel: the pointer at the centre is (0, 0), at the middle
// of the right edge (1, 0); beyond the circle of radius 1 the value stays on it. Inside the dead
// zone the value is 0, and outside it the length is rescaled so the output still runs 0..1.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {

class VirtualJoystick : public Behaviour, public PointerTarget {
    FURROW_TYPE(VirtualJoystick)

public:
    /// The input axes written; "" writes none for that direction.
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    /// Share of the radius (0..1) that reads as centred.
    float dead_zone = 0.1f;
    /// How far the knob moves at full deflection, in reference pixels.
    float movement_range = 60.0f;
    /// The knob picture; at rest it sits at the joystick's centre (its Rect offset, or its local
    /// position when it has no Rect, is the deflection × movement_range).
    Ref<GameObject> knob;

    /// The current deflection, each axis in -1..1.
    Vec2 value() const { return value_; }
    /// True while a pointer drives the joystick.
    bool held() const { return pointer_ >= 0; }
    /// Knob to the middle, axes to 0, and no pointer holding it.
    void recentre();

    void pointer_down(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;

    void on_disable() override { recentre(); }
    void fields(FieldVisitor& v) override;

private:
    void move_to(const Vec2& position);
    void publish();
    Vec2 value_{0.0f, 0.0f};
    int pointer_ = -1;  // the pointer driving it, -1 for none
};

}  // namespace furrow
