#pragma once
// The follow camera of the wheel-collider package, as the game uses it: it finds the driven
// vehicle by itself (the first object tagged "Player": `target` is its child "CoM", the fixed
// view's anchor `targetFixedPosition` its child "FPView") and shows it in one of three views,
// which `cameraaaaaaa()` (the view button) or changeCameraKey cycles: Fixed → SmoothFollow →
// MouseOrbit → Fixed. It moves its own object (the one with the Camera) after every frame
// update, so it sees where the vehicle ended up.
//
// - Fixed: the camera sits on the anchor (on `target` without one), as a driver's-eye view.
// - SmoothFollow: behind and above the target, catching up with its heading and height.
// - MouseOrbit: around the target by the mouse axes and the scroll wheel (still on a phone).
//
// Switching views restarts the smooth follow from where the target is now.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Transform;

class VehicleFollowCamera final : public Behaviour {
    FURROW_TYPE(VehicleFollowCamera)

public:
    enum Mode : int { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2 };

    int mode = SmoothFollow;
    Ref<Transform> target;
    Ref<Transform> targetFixedPosition;
    std::string changeCameraKey = "C";
    Ref<GameObject> _Limos;

    // Smooth follow.
    float follow_distance = 8.0f;
    float follow_height = 3.5f;
    /// How quickly the camera catches up with the target's height and heading (per second).
    float follow_height_damping = 2.0f;
    float follow_rotation_damping = 3.0f;
    /// The camera looks at this point above the target, metres.
    float follow_look_height = 1.0f;

    // Mouse orbit.
    float orbit_distance = 10.0f;
    float orbit_min_distance = 3.0f;
    float orbit_max_distance = 30.0f;
    /// Degrees per unit of the mouse axes, metres per unit of the scroll axis.
    float orbit_x_speed = 4.0f;
    float orbit_y_speed = 2.0f;
    float orbit_zoom_speed = 5.0f;
    float orbit_min_pitch = -20.0f;
    float orbit_max_pitch = 80.0f;
    std::string orbit_x_axis = "Mouse X";
    std::string orbit_y_axis = "Mouse Y";
    std::string orbit_zoom_axis = "Mouse ScrollWheel";

    /// The view button: the next view.
    void cameraaaaaaa();

    void on_first_frame() override;
    void on_after_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<VehicleFollowCamera>& m);

private:
    void restart(const Transform& t);
    void smooth_follow(const Transform& t, float dt);
    void mouse_orbit(const Transform& t);

    int previous_mode_ = -1;
    float follow_heading_ = 0.0f;  // degrees
    float follow_y_ = 0.0f;
    float orbit_yaw_ = 0.0f, orbit_pitch_ = 20.0f;
};

}  // namespace furrow
