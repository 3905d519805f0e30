/*
 * Places the camera's own object after each frame's updates, by one of three views chosen by a
 * plain mode number. The vehicle is looked up once on the first frame, and until a target exists
 * the camera stays put. A change of mode, from whatever source, is noticed by comparing it with
 * the mode last shown, and the eased heading, height and orbit angles are then seeded afresh from
 * the target.
 */
#include "platform/vehicles/vehicle_follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/transform.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr const char* kVehicleTag = "Player";
constexpr const char* kCentreChild = "CoM";
constexpr const char* kFixedViewChild = "FPView";

float heading_of(const Transform& t) { return t.euler_angles().y; }

// Moves an angle toward another the short way round, by a fraction.
float lerp_angle(float from, float to, float t) { return from + delta_degrees(from, to) * clamp01(t); }

}  // namespace

void VehicleFollowCamera::cameraaaaaaa() { mode = mode == MouseOrbit ? Fixed : mode + 1; }

// Both references are assigned here, replacing whatever the fields held before the first frame.
void VehicleFollowCamera::on_first_frame() {
    Ref<GameObject> vehicle(world().find_with_tag(kVehicleTag));
    Transform& t = vehicle->transform();
    target = t.find(kCentreChild);
    targetFixedPosition = t.find(kFixedViewChild);
}

// The orbit yaw copies the follow heading, so that one is set first. The orbit distance is left
// alone and keeps the last zoom across view changes.
void VehicleFollowCamera::restart(const Transform& t) {
    follow_heading_ = heading_of(t);
    follow_y_ = t.position().y + follow_height;
    orbit_yaw_ = follow_heading_;
    orbit_pitch_ = std::clamp(20.0f, orbit_min_pitch, orbit_max_pitch);
}

void VehicleFollowCamera::smooth_follow(const Transform& t, float dt) {
    Vec3 at = t.position();
    // Each frame closes a fraction of the gap: damping 3 at 0.02 s covers 6 percent. From 350 to
    // 10 degrees the gap is 20, not -340, so the first move is 1.2 degrees. The fraction is capped
    // at 1, so a long frame lands on the heading instead of overshooting.
    follow_heading_ = wrap_degrees(lerp_angle(follow_heading_, heading_of(t), follow_rotation_damping * dt));
    follow_y_ = lerp(follow_y_, at.y + follow_height, clamp01(follow_height_damping * dt));
    // This vector points ahead along the eased heading; subtracting it is what puts the camera at
    // the rear.
    Vec3 behind = quat_angle_axis(follow_heading_, kUp) * kForward * follow_distance;
    Vec3 p = at - behind;
    // Replaces the target's height with the eased one, so bumps reach the camera softened.
    p.y = follow_y_;
    transform().set_position(p);
    transform().look_at(at + kUp * follow_look_height);
}

void VehicleFollowCamera::mouse_orbit(const Transform& t) {
    const Input& in = world().input();
    orbit_yaw_ = wrap_degrees(orbit_yaw_ + in.axis(orbit_x_axis) * orbit_x_speed);
    orbit_pitch_ = std::clamp(orbit_pitch_ - in.axis(orbit_y_axis) * orbit_y_speed, orbit_min_pitch, orbit_max_pitch);
    // std::clamp needs its low bound not to exceed its high one, hence the max: a minimum of 3
    // with a maximum of 1 holds the distance at 3.
    orbit_distance = std::clamp(orbit_distance - in.axis(orbit_zoom_axis) * orbit_zoom_speed, orbit_min_distance,
                                std::max(orbit_min_distance, orbit_max_distance));
    Quat q = quat_from_euler({orbit_pitch_, orbit_yaw_, 0.0f});
    Vec3 at = t.position();
    // Stepping back along the view direction keeps the target in the centre of the picture at any
    // angle.
    transform().set_position_and_rotation(at - q * kForward * orbit_distance, q);
}

void VehicleFollowCamera::on_after_frame() {
    // Read before the target test, so the view can be switched while there is no target, and the
    // new view already applies to this frame.
    if (!changeCameraKey.empty() && world().input().key_down(changeCameraKey)) cameraaaaaaa();
    Transform* t = target.get();
    if (!t) return;
    // The starting value -1 matches no view, so the first frame with a target seeds the state too.
    if (mode != previous_mode_) {
        previous_mode_ = mode;
        restart(*t);
    }
    switch (mode) {
        case Fixed: {
            Transform* anchor = targetFixedPosition.get();
            const Transform& from = anchor ? *anchor : *t;
            transform().set_position_and_rotation(from.position(), from.rotation());
            break;
        }
        case SmoothFollow: smooth_follow(*t, game_time().delta_time); break;
        case MouseOrbit: mouse_orbit(*t); break;
        // An unknown mode number leaves the camera where it is.
        default: break;
    }
}

void VehicleFollowCamera::fields(FieldVisitor& v) {
    v("mode", mode);
    v("target", target);
    v("targetFixedPosition", targetFixedPosition);
    v("changeCameraKey", changeCameraKey);
    v("_Limos", _Limos);
    v("follow_distance", follow_distance);
    v("follow_height", follow_height);
    v("follow_height_damping", follow_height_damping);
    v("follow_rotation_damping", follow_rotation_damping);
    v("follow_look_height", follow_look_height);
    v("orbit_distance", orbit_distance);
    v("orbit_min_distance", orbit_min_distance);
    v("orbit_max_distance", orbit_max_distance);
    v("orbit_x_speed", orbit_x_speed);
    v("orbit_y_speed", orbit_y_speed);
    v("orbit_zoom_speed", orbit_zoom_speed);
    v("orbit_min_pitch", orbit_min_pitch);
    v("orbit_max_pitch", orbit_max_pitch);
    v("orbit_x_axis", orbit_x_axis);
    v("orbit_y_axis", orbit_y_axis);
    v("orbit_zoom_axis", orbit_zoom_axis);
}

void VehicleFollowCamera::methods(MethodTable<VehicleFollowCamera>& m) {
    m.add("cameraaaaaaa", &VehicleFollowCamera::cameraaaaaaa);
}

}  // namespace furrow
