/*
 * Keeps two angles between frames, a yaw offset from the target's own yaw and a pitch, and
 * rebuilds the camera's pose from them after each frame. Inputs change the angles; initialize
 * resets both, on the first frame and on set_target.
 */
#include "platform/vehicles/orbit_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math.hpp"
#include "platform/transform.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kNoInput = 0.01f;

}  // namespace

void OrbitCamera::set_target(GameObject* object) {
    target = object;
    initialize();
}

void OrbitCamera::initialize() {
    yaw_offset_ = 0.0f;
    // std::clamp needs ordered bounds, so a max_pitch below min_pitch counts as min_pitch.
    pitch_ = std::clamp(start_pitch, min_pitch, std::max(min_pitch, max_pitch));
}

void OrbitCamera::on_after_frame() {
    GameObject* followed = target.get();
    if (!followed) return;
    float dt = game_time().delta_time;
    // A NaN would pass through the clamp and stick in the stored angles.
    float x = std::clamp(finite_or_zero(x_input), -1.0f, 1.0f);
    float y = std::clamp(finite_or_zero(y_input), -1.0f, 1.0f);
    // Without input the offset shrinks by a share each frame: at 90 degrees, return_speed 2 and
    // 0.02 s, it loses 4 percent, or 3.6 degrees.
    if (std::fabs(x) > kNoInput)
        yaw_offset_ = wrap_degrees(yaw_offset_ + x * x_speed * dt);
    else
        yaw_offset_ = wrap_degrees(yaw_offset_ + delta_degrees(yaw_offset_, 0.0f) * clamp01(return_speed * dt));
    pitch_ = std::clamp(pitch_ - y * y_speed * dt, min_pitch, std::max(min_pitch, max_pitch));

    const Transform& t = followed->transform();
    Vec3 look = t.position() + kUp * height;
    // Only the target's yaw is used, so its own pitch and roll don't tilt the view.
    Quat q = quat_from_euler({pitch_, t.euler_angles().y + yaw_offset_, 0.0f});
    transform().set_position_and_rotation(look - q * kForward * distance, q);
}

void OrbitCamera::fields(FieldVisitor& v) {
    v("target", target);
    v("distance", distance);
    v("height", height);
    v("x_speed", x_speed);
    v("y_speed", y_speed);
    v("min_pitch", min_pitch);
    v("max_pitch", max_pitch);
    v("start_pitch", start_pitch);
    v("return_speed", return_speed);
    v("x_input", x_input);
    v("y_input", y_input);
}

void OrbitCamera::methods(MethodTable<OrbitCamera>& m) {
    m.add("set_target", &OrbitCamera::set_target);
    m.add("initialize", &OrbitCamera::initialize);
    m.add("set_x_input", &OrbitCamera::set_x_input);
    m.add("set_y_input", &OrbitCamera::set_y_input);
}

}  // namespace furrow
