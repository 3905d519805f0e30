/*
 * Adds a small rotation to wheel models each frame, so the pose lives in the transforms and no
 * angle is kept here. Steps multiplied by delta_time are speeds in degrees a second; WheelRot's
 * alone is a fixed amount per frame, so its speed follows the frame rate.
 */
#include "vehicles/wheel_visuals.hpp"

#include "core/preference_keys.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kRotDegreesPerFrame = -6.0f;
constexpr float kMenuDegreesPerSecond = 100.0f;
constexpr float kRpmFactor = 3.0f;  // degrees per second per rpm
constexpr std::string_view kVerticalAxis = "Vertical";  // the on-screen joystick's axis

float vertical_axis() { return world().input().axis(kVerticalAxis); }

}  // namespace

// Adds nothing while no value is stored; a value of 1 gives -6 degrees a frame, 360 degrees a
// second at 60 frames.
void WheelRot::on_frame() { transform().rotate(kRight, prefs().get_float(kRot, 0.0f) * kRotDegreesPerFrame); }

void WheelRot::fields(FieldVisitor& v) { v("rot", rot); }

void WheelRotate::on_frame() {
    transform().rotate(kRight, RotateValue * game_time().delta_time * vertical_axis());
}

void WheelRotate::fields(FieldVisitor& v) { v("RotateValue", RotateValue); }

void buggiwheelrotator::on_frame() {
    transform().rotate(kForward, -(RotateValue * game_time().delta_time * vertical_axis()));
}

void buggiwheelrotator::fields(FieldVisitor& v) { v("RotateValue", RotateValue); }

void wheelrotate::on_frame() {
    float dt = game_time().delta_time;
    // At 100 rpm and a 0.02 s frame the step is 100 × 3 × 0.02 = 6 degrees.
    wheel1->rotate(kRight, wh1->rpm() * kRpmFactor * dt);
    wheel2->rotate(kRight, wh2->rpm() * kRpmFactor * dt);
}

void wheelrotate::fields(FieldVisitor& v) {
    v("wheel1", wheel1);
    v("wheel2", wheel2);
    v("wh1", wh1);
    v("wh2", wh2);
}

void mainmenuewheelrotator::on_frame() {
    transform().rotate(kRight, kMenuDegreesPerSecond * game_time().delta_time);
}

}  // namespace furrow
