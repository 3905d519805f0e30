#pragma once
// A ray-cast wheel of the wheel-collider vehicle package. It holds up and drives the rigid body
// above it (on its object or a parent) with forces: a suspension spring and damper along the
// ground's normal, a tyre force along the ground from the motor and brake torques, and a side
// force against sideways slip, all applied where the wheel touches the ground.
//
// The wheel's object marks the top of the suspension travel; the wheel hangs below it along the
// object's down axis, at most suspension_distance further, and rolls along its forward axis. A vehicle controller sets motor_torque,
// brake_torque and steer_angle; a wheel without one (a trailer's) rolls freely. Like the body
// and its colliders the wheel is a physics part: switching the vehicle's behaviours off leaves
// it standing on its wheels.
//
// All wheels of one body are stepped together in the physics step (the first of them in the
// body's hierarchy does it), so the load they share is known before any tyre force is worked
// out. The ray sees solid colliders only, never triggers, and passes through the vehicle itself.

#include <cstdint>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/physics/physics_component.hpp"

namespace furrow {

class Collider;
class GameObject;
class RigidBody;

/// Where and how a wheel touched the ground in the last physics step.
struct WheelHit {
    Ref<Collider> collider;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    /// The tyre's rolling direction and its right, along the ground.
    Vec3 forward_dir{0.0f};
    Vec3 sideways_dir{0.0f};
    /// The suspension's push on the body along the normal, newtons.
    float force = 0.0f;
    /// The tyre's forces along the ground, newtons.
    float forward_force = 0.0f;
    float sideways_force = 0.0f;
    /// Slip at the contact, metres per second: the tyre's speed over the ground minus the
    /// ground's speed under it (forward), and the sideways speed.
    float forward_slip = 0.0f;
    float sideways_slip = 0.0f;
};

class WheelCollider final : public PhysicsComponent {
    FURROW_TYPE(WheelCollider)

public:
    // Shape and suspension.
    float radius = 0.5f;
    /// Travel of the suspension below the wheel's object, metres.
    float suspension_distance = 0.2f;
    /// Newtons per metre of compression, and newtons per metre per second of compression speed.
    float suspension_spring = 35000.0f;
    float suspension_damper = 4500.0f;

    // Tyre.
    /// Friction coefficients along and across the tyre: the most force per newton of load.
    float forward_grip = 1.0f;
    float sideways_grip = 1.0f;
    /// Force against rolling per newton of load (soil and tyre flexing).
    float rolling_resistance = 0.02f;
    /// For the spin of a wheel in the air or spinning on the ground, kilograms.
    float mass = 40.0f;
    /// Layers the wheel stands on (-1: all).
    int layer_mask = -1;

    // The wheel's part on its vehicle, read by the vehicle controllers.
    bool steers = false;
    bool driven = false;
    bool braked = true;
    bool handbraked = false;
    /// A model posed on the wheel every frame, after the physics steps (centre, steering, spin);
    /// none when unset.
    Ref<GameObject> model;

    // Inputs, set by a vehicle controller before the step.
    /// Newton metres about the axle, positive drives forward.
    float motor_torque = 0.0f;
    /// Newton metres against the wheel's turning, never negative.
    float brake_torque = 0.0f;
    /// Degrees about the body's up axis, positive to the right.
    float steer_angle = 0.0f;

    // State after the last physics step.
    bool is_grounded() const { return grounded_; }
    /// The contact, when grounded.
    const WheelHit& ground_hit() const { return hit_; }
    /// Revolutions per minute, positive rolling forward.
    float rpm() const { return rpm_; }
    /// Compression of the suspension, 0 (hanging free) to 1 (fully in).
    float compression() const { return compression_; }
    /// The wheel's centre and its pose (steering and spin included), world space.
    Vec3 center() const;
    Quat pose_rotation() const;

    void on_enable() override;
    void on_disable() override;
    void on_physics_step() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;

private:
    friend struct WheelSolver;
    bool grounded_ = false;
    WheelHit hit_;
    float travel_ = 0.0f;       // from the top of the suspension down to the centre, metres
    float compression_ = 0.0f;
    float spin_ = 0.0f;         // radians per second, positive rolling forward
    float rpm_ = 0.0f;
    float spin_angle_ = 0.0f;   // degrees, for the model
    // The body above and the wheels below it, found again only when something changed below the
    // body (with no body, anywhere in the wheel's tree): `watched_` at `watched_at_`.
    Ref<GameObject> watched_;
    std::uint64_t watched_at_ = 0;
    RigidBody* body_ = nullptr;
    std::vector<WheelCollider*> body_wheels_;
    std::vector<WheelCollider*> group_;  // the enabled ones, this step
};

}  // namespace furrow
