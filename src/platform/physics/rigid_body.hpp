#pragma once
// A rigid body: puts its object under the physics world's control. After every physics step the
// body writes its world pose to the object's transform; a pose that game code sets on the
// transform between steps is taken over at the next step (a teleport: velocity is kept). Its
// shape is made of the solid colliders on its object and on descendants that have no rigid body
// of their own.
//
// Settings are plain fields and take effect at the next physics step. Velocities, forces and
// moves act on the simulated body at once (or, for forces, during the next step); before the
// body is first in the physics world, written velocities are kept and applied when it starts.
// Angular velocities are in radians per second; positions and rotations are world space.

#include <cstdint>

#include "platform/math.hpp"
#include "platform/physics/physics_component.hpp"

namespace furrow {

namespace physics_detail {
struct BodyState;
class BulletWorld;
}  // namespace physics_detail

enum class ForceMode {
    force,            // newtons (newton metres), over the next step, scaled by 1 / mass
    acceleration,     // metres per second² (radians per second²), over the next step, mass ignored
    impulse,          // newton seconds, at once, scaled by 1 / mass
    velocity_change,  // metres per second (radians per second), at once, mass ignored
};

/// Freeze flags as one mask (the values scene tools commonly use for them).
enum RigidBodyConstraints : int {
    freeze_none = 0,
    freeze_position_x_bit = 2,
    freeze_position_y_bit = 4,
    freeze_position_z_bit = 8,
    freeze_rotation_x_bit = 16,
    freeze_rotation_y_bit = 32,
    freeze_rotation_z_bit = 64,
    freeze_position_bits = 14,
    freeze_rotation_bits = 112,
    freeze_all_bits = 126,
};

class RigidBody final : public PhysicsComponent {
    FURROW_TYPE(RigidBody)

public:
    ~RigidBody() override;

    /// Kilograms; at least 1e-7.
    float mass = 1.0f;
    /// Linear and angular damping: the velocity falls as v / (1 + drag × t).
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    /// Moved only by its transform and move_position/move_rotation; pushes dynamic bodies.
    bool is_kinematic = false;
    /// World axes along which the body does not move or about which it does not turn.
    bool freeze_position_x = false, freeze_position_y = false, freeze_position_z = false;
    bool freeze_rotation_x = false, freeze_rotation_y = false, freeze_rotation_z = false;
    /// Kinetic energy per unit mass (m²/s²) under which a body that stays still falls asleep.
    float sleep_threshold = 0.005f;

    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    /// Radians per second, world axes.
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& w);
    /// The velocity of a world point that moves with the body.
    Vec3 point_velocity(const Vec3& world_point) const;

    void add_force(const Vec3& force, ForceMode mode = ForceMode::force);
    /// A force in the body's own axes.
    void add_relative_force(const Vec3& force, ForceMode mode = ForceMode::force);
    void add_torque(const Vec3& torque, ForceMode mode = ForceMode::force);
    void add_relative_torque(const Vec3& torque, ForceMode mode = ForceMode::force);
    /// A force at a world point: it also turns the body about its centre of mass.
    void add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode = ForceMode::force);

    /// Kinematic bodies: the pose to reach at the end of the next step, moving through the space
    /// between (so what is in the way is pushed). On a dynamic body: a teleport.
    void move_position(const Vec3& position);
    void move_rotation(const Quat& rotation);
    /// The body's pose in the physics world (the object's world pose after the last step).
    Vec3 position() const;
    Quat rotation() const;

    /// In the object's own space. By default the middle of the colliders, by volume; setting it
    /// fixes it there until reset_center_of_mass().
    Vec3 center_of_mass() const;
    void set_center_of_mass(const Vec3& local);
    void reset_center_of_mass();
    bool auto_center_of_mass() const { return auto_center_of_mass_; }
    Vec3 world_center_of_mass() const;

    bool is_sleeping() const;
    void sleep();
    void wake_up();

    /// The freeze flags as a RigidBodyConstraints mask.
    int constraints() const;
    void set_constraints(int mask);
    /// In the physics world: enabled on an active object.
    bool in_physics_world() const { return state_ != nullptr; }

    void on_enable() override;
    void on_disable() override;
    void fields(FieldVisitor& v) override;

private:
    friend class physics_detail::BulletWorld;
    void apply_force(const Vec3& force, ForceMode mode);
    void apply_torque(const Vec3& torque, ForceMode mode);

    physics_detail::BodyState* state_ = nullptr;
    Vec3 velocity_{0.0f};          // kept while the body is not in the physics world
    Vec3 angular_velocity_{0.0f};
    Vec3 center_of_mass_{0.0f};
    bool auto_center_of_mass_ = true;
};

}  // namespace furrow
