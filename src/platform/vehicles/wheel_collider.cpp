/*
 * Ties each wheel to the rigid body above it and picks the one wheel that runs the solver for the
 * whole group in a physics step. The body and its wheel list are cached and rebuilt when the
 * watched object's change stamp moves. The solver writes travel, spin and contact back into the
 * wheels, and the frame callback poses the models from those values.
 */
#include "platform/vehicles/wheel_collider.hpp"

#include <vector>

#include "platform/game_object.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/transform.hpp"
#include "platform/vehicles/wheel_solver.hpp"
#include "platform/world.hpp"

namespace furrow {

Vec3 WheelCollider::center() const { return transform().position() - transform().up() * travel_; }

Quat WheelCollider::pose_rotation() const {
    return transform().rotation() * quat_angle_axis(steer_angle, kUp) * quat_angle_axis(spin_angle_, kRight);
}

// Starts hanging free at full travel, so the centre is already in a plausible place before the
// first physics step has cast a ray.
void WheelCollider::on_enable() {
    grounded_ = false;
    hit_ = {};
    travel_ = suspension_distance;
    compression_ = 0.0f;
}

void WheelCollider::on_disable() {
    grounded_ = false;
    hit_ = {};
    spin_ = rpm_ = 0.0f;
}

// The first enabled wheel in the body's hierarchy steps them all; the others have been stepped
// by the time their turn comes.
void WheelCollider::on_physics_step() {
    float dt = game_time().delta_time;
    GameObject* watched = watched_.get();
    // The cached body and wheels are plain pointers, so they must not outlive a change. Removing a
    // component or object stamps its parents too, which makes this test fail and the list get
    // rebuilt before use.
    if (!watched || watched->changed_below() != watched_at_) {
        body_ = game_object().get_component_in_parent<RigidBody>();
        body_wheels_.clear();
        // Wheels whose nearest body is a different one, such as a second body nested below this
        // one, belong to that body's group.
        if (body_)
            for (WheelCollider* w : body_->game_object().get_components_in_children<WheelCollider>())
                if (w->game_object().get_component_in_parent<RigidBody>() == body_) body_wheels_.push_back(w);
        watched = body_ ? &body_->game_object() : &transform().root().game_object();
        watched_ = watched;
        watched_at_ = watched->changed_below();
    }
    RigidBody* body = body_;
    if (!body || !body->in_physics_world() || body->is_kinematic) {
        WheelSolver::idle(*this, dt);
        return;
    }
    group_.clear();
    for (WheelCollider* w : body_wheels_)
        if (w->enabled()) group_.push_back(w);
    if (group_.empty() || group_.front() != this) return;
    WheelSolver::step(*body, group_, dt);
}

void WheelCollider::on_frame() {
    if (GameObject* m = model.get()) m->transform().set_position_and_rotation(center(), pose_rotation());
}

void WheelCollider::fields(FieldVisitor& v) {
    v("radius", radius);
    v("suspension_distance", suspension_distance);
    v("suspension_spring", suspension_spring);
    v("suspension_damper", suspension_damper);
    v("forward_grip", forward_grip);
    v("sideways_grip", sideways_grip);
    v("rolling_resistance", rolling_resistance);
    v("mass", mass);
    v("layer_mask", layer_mask);
    v("steers", steers);
    v("driven", driven);
    v("braked", braked);
    v("handbraked", handbraked);
    v("model", model);
    v("motor_torque", motor_torque);
    v("brake_torque", brake_torque);
    v("steer_angle", steer_angle);
    v("is_grounded", grounded_);
    v("rpm", rpm_);
    v("compression", compression_);
}

}  // namespace furrow
