/*
 * Turns pointer positions into a deflection and passes it on to the input axes and the knob. While
 * pointer_ names a finger, events from others are ignored. Changes to value_ are followed by
 * publish(), which keeps axes and knob in step with it.
 */
#include "platform/input_packages/virtual_joystick.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow {

void VirtualJoystick::recentre() {
    pointer_ = -1;
    value_ = Vec2(0.0f);
    publish();
}

void VirtualJoystick::pointer_down(const PointerEvent& e) {
    if (held()) return;  // a second finger does not take over
    pointer_ = e.pointer;
    move_to(e.position);
}

void VirtualJoystick::drag(const PointerEvent& e) {
    // A drag whose press this joystick did not see (it was hidden meanwhile) takes it over.
    if (!held()) pointer_ = e.pointer;
    if (e.pointer != pointer_) return;
    move_to(e.position);
}

void VirtualJoystick::pointer_up(const PointerEvent& e) {
    if (e.pointer == pointer_) recentre();
}

void VirtualJoystick::move_to(const Vec2& position) {
    Vec2 offset = (position - Vec2(0.5f)) * 2.0f;
    float length = glm::length(offset);
    // A NaN or infinite position is dropped here, before it can reach the axes.
    if (!std::isfinite(length)) return;
    // The cap of 0.99 keeps the divisor 1 - zone above zero.
    float zone = std::clamp(dead_zone, 0.0f, 0.99f);
    if (length <= zone) {
        value_ = Vec2(0.0f);
    } else {
        // With a zone of 0.1, a length of 0.55 gives (0.55 - 0.1) / 0.9 = 0.5.
        float scaled = (std::min(length, 1.0f) - zone) / (1.0f - zone);
        value_ = offset / length * scaled;
    }
    publish();
}

void VirtualJoystick::publish() {
    if (World::exists()) {
        Input& input = World::current().input();
        if (!horizontal_axis.empty()) input.set_axis(horizontal_axis, value_.x);
        if (!vertical_axis.empty()) input.set_axis(vertical_axis, value_.y);
    }
    if (GameObject* k = knob.get()) {
        Vec2 at = value_ * movement_range;
        if (Rect* r = k->get_component<Rect>())
            r->offset = at;
        else
            k->transform().set_local_position({at.x, at.y, 0.0f});
    }
}

void VirtualJoystick::fields(FieldVisitor& v) {
    v("horizontal_axis", horizontal_axis);
    v("vertical_axis", vertical_axis);
    v("dead_zone", dead_zone);
    v("movement_range", movement_range);
    v("knob", knob);
    const Vec2 before = value_;
    v("value", value_);
    // A visitor that only reads leaves value_ equal, so nothing is published.
    if (value_ != before) publish();
    v("pointer", pointer_);
}

}  // namespace furrow
