/*
 * Gives game code one view of a body that is either simulated or waiting. While state_ is null,
 * velocities live in the object's own fields and the pose in its transform; once it is set, the
 * calls go to the Bullet object behind it. Enabling and disabling ask the current Bullet world to
 * add or remove the body. Forces act only on a simulated dynamic body and wake it, since Bullet
 * does not integrate a sleeping one. The shape_dirty flag sends pose and centre reads back to the
 * transform and the stored centre.
 */
#include "platform/physics/rigid_body.hpp"

#include "platform/physics/bullet_world.hpp"
#include "platform/time.hpp"

namespace furrow {

using physics_detail::BulletWorld;
using physics_detail::current_bullet_world;
using physics_detail::Motion;
using physics_detail::to_bt;
using physics_detail::to_vec;

// A body without state has nothing to take out. The world is looked up again because it may
// already be gone when the body dies.
RigidBody::~RigidBody() {
    if (!state_) return;
    if (auto* bw = current_bullet_world()) bw->remove_body(*this);
}

void RigidBody::on_enable() {
    if (auto* bw = current_bullet_world()) bw->add_body(*this);
}

void RigidBody::on_disable() {
    if (auto* bw = current_bullet_world()) bw->remove_body(*this);
}

// Simulated velocity comes from Bullet; otherwise the value last kept in velocity_ is returned.
Vec3 RigidBody::velocity() const { return state_ ? to_vec(state_->object->getLinearVelocity()) : velocity_; }

void RigidBody::set_velocity(const Vec3& v) {
    if (!state_) {
        velocity_ = v;
        return;
    }
    // The mask is applied here because Bullet stores an assigned velocity as given; false asks for
    // the linear mask, true for the angular one.
    state_->object->setLinearVelocity(to_bt(v * BulletWorld::freeze_mask(*this, false)));
    // A sleeping body would keep its new velocity without moving until something else woke it.
    if (state_->motion == Motion::dynamic) state_->object->activate(true);
}

Vec3 RigidBody::angular_velocity() const { return state_ ? to_vec(state_->object->getAngularVelocity()) : angular_velocity_; }

void RigidBody::set_angular_velocity(const Vec3& w) {
    if (!state_) {
        angular_velocity_ = w;
        return;
    }
    state_->object->setAngularVelocity(to_bt(w * BulletWorld::freeze_mask(*this, true)));
    if (state_->motion == Motion::dynamic) state_->object->activate(true);
}

Vec3 RigidBody::point_velocity(const Vec3& world_point) const {
    // Velocity at a point is v + w × r, with r taken from the centre of mass. Turning at (0, 2, 0)
    // with r = (1, 0, 0) adds (0, 0, -2).
    if (!state_) return velocity_ + glm::cross(angular_velocity_, world_point - transform().transform_point(center_of_mass_));
    const btRigidBody& o = *state_->object;
    // Despite its name, the Bullet call wants the offset from the centre of mass in world axes, so
    // no rotation is undone here.
    return to_vec(o.getVelocityInLocalPoint(to_bt(world_point) - o.getCenterOfMassPosition()));
}

// Bullet divides forces and impulses by mass, so the two modes that ignore mass multiply by it
// first: acceleration 3 on a 4 kg body becomes a force of 12, which gives 3 again. Forces gather
// until the step; impulses change the velocity at once.
void RigidBody::apply_force(const Vec3& force, ForceMode mode) {
    if (!state_ || state_->motion != Motion::dynamic) return;
    btRigidBody& o = *state_->object;
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::force: o.applyCentralForce(to_bt(force)); break;
        case ForceMode::acceleration: o.applyCentralForce(to_bt(force * m)); break;
        case ForceMode::impulse: o.applyCentralImpulse(to_bt(force)); break;
        case ForceMode::velocity_change: o.applyCentralImpulse(to_bt(force * m)); break;
    }
    o.activate(true);
}

void RigidBody::apply_torque(const Vec3& torque, ForceMode mode) {
    if (!state_ || state_->motion != Motion::dynamic) return;
    btRigidBody& o = *state_->object;
    // Used only by the modes that assign angular velocity directly, because setAngularVelocity
    // does not apply Bullet's own angular factor.
    Vec3 turn = torque * BulletWorld::freeze_mask(*this, true);
    switch (mode) {
        case ForceMode::force: o.applyTorque(to_bt(torque)); break;
        case ForceMode::impulse: o.applyTorqueImpulse(to_bt(torque)); break;
        case ForceMode::acceleration:
            // Skips the inertia altogether: the gain of one step is added at once, so 5 rad/s²
            // over 0.02 s adds 0.1 rad/s.
            o.setAngularVelocity(o.getAngularVelocity() + to_bt(turn * Time::kFixedStep));
            break;
        case ForceMode::velocity_change: o.setAngularVelocity(o.getAngularVelocity() + to_bt(turn)); break;
    }
    o.activate(true);
}

void RigidBody::add_force(const Vec3& force, ForceMode mode) { apply_force(force, mode); }

// The vector is turned from body axes to world axes with the rotation at the time of the call;
// later turning does not carry it along.
void RigidBody::add_relative_force(const Vec3& force, ForceMode mode) { apply_force(rotation() * force, mode); }

void RigidBody::add_torque(const Vec3& torque, ForceMode mode) { apply_torque(torque, mode); }

void RigidBody::add_relative_torque(const Vec3& torque, ForceMode mode) { apply_torque(rotation() * torque, mode); }

void RigidBody::add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode) {
    if (!state_ || state_->motion != Motion::dynamic) return;
    btRigidBody& o = *state_->object;
    // The arm is in world axes from the centre of mass. Bullet adds arm × force as torque: an arm
    // of (1, 0, 0) and a force of (0, 0, 5) give (0, -5, 0), while a force through the centre only
    // pushes.
    btVector3 arm = to_bt(world_point) - o.getCenterOfMassPosition();
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::force: o.applyForce(to_bt(force), arm); break;
        case ForceMode::acceleration: o.applyForce(to_bt(force * m), arm); break;
        case ForceMode::impulse: o.applyImpulse(to_bt(force), arm); break;
        case ForceMode::velocity_change: o.applyImpulse(to_bt(force * m), arm); break;
    }
    o.activate(true);
}

void RigidBody::move_position(const Vec3& p) {
    if (!state_) {
        transform().set_position(p);
        return;
    }
    // Only records the target; a second call before the step replaces the first.
    state_->move_position = p;
    state_->has_move_position = true;
}

void RigidBody::move_rotation(const Quat& q) {
    if (!state_) {
        transform().set_rotation(q);
        return;
    }
    state_->move_rotation = q;
    state_->has_move_rotation = true;
}

Vec3 RigidBody::position() const {
    // Bullet keeps the pose of the centre of mass, so the object's own position has to be worked
    // back from it, and a dirty shape leaves that to the transform.
    if (!state_ || state_->shape_dirty) return transform().position();
    return BulletWorld::object_position(*state_);
}

Quat RigidBody::rotation() const {
    if (!state_ || state_->shape_dirty) return transform().rotation();
    return BulletWorld::object_rotation(*state_);
}

Vec3 RigidBody::center_of_mass() const {
    if (state_ && !state_->shape_dirty) return state_->com;
    return center_of_mass_;
}

// Changes the stored centre only; center_of_mass() goes on returning state_->com while the state
// is not dirty.
void RigidBody::set_center_of_mass(const Vec3& local) {
    center_of_mass_ = local;
    auto_center_of_mass_ = false;
}

void RigidBody::reset_center_of_mass() { auto_center_of_mass_ = true; }

Vec3 RigidBody::world_center_of_mass() const {
    if (state_ && !state_->shape_dirty) return to_vec(state_->object->getCenterOfMassPosition());
    return transform().transform_point(center_of_mass());
}

bool RigidBody::is_sleeping() const { return state_ && state_->object->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::sleep() {
    if (!state_ || state_->motion != Motion::dynamic) return;
    btRigidBody& o = *state_->object;
    // Both velocities are cleared so that the body does not resume its old motion when it wakes.
    o.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    o.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    o.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wake_up() {
    if (state_ && state_->motion == Motion::dynamic) state_->object->activate(true);
}

int RigidBody::constraints() const {
    return (freeze_position_x ? freeze_position_x_bit : 0) | (freeze_position_y ? freeze_position_y_bit : 0) |
           (freeze_position_z ? freeze_position_z_bit : 0) | (freeze_rotation_x ? freeze_rotation_x_bit : 0) |
           (freeze_rotation_y ? freeze_rotation_y_bit : 0) | (freeze_rotation_z ? freeze_rotation_z_bit : 0);
}

// Replaces the six flags together and ignores other bits: 80 is 16 + 64, so rotation about x and z
// is frozen and the rest is released.
void RigidBody::set_constraints(int mask) {
    freeze_position_x = mask & freeze_position_x_bit;
    freeze_position_y = mask & freeze_position_y_bit;
    freeze_position_z = mask & freeze_position_z_bit;
    freeze_rotation_x = mask & freeze_rotation_x_bit;
    freeze_rotation_y = mask & freeze_rotation_y_bit;
    freeze_rotation_z = mask & freeze_rotation_z_bit;
}

void RigidBody::fields(FieldVisitor& v) {
    v("mass", mass);
    v("drag", drag);
    v("angular_drag", angular_drag);
    v("use_gravity", use_gravity);
    v("is_kinematic", is_kinematic);
    v("freeze_position_x", freeze_position_x);
    v("freeze_position_y", freeze_position_y);
    v("freeze_position_z", freeze_position_z);
    v("freeze_rotation_x", freeze_rotation_x);
    v("freeze_rotation_y", freeze_rotation_y);
    v("freeze_rotation_z", freeze_rotation_z);
    v("sleep_threshold", sleep_threshold);
    // Run-time state: read from the simulation, written back to it when a value changed.
    Vec3 vel = velocity(), vel_before = vel;
    v("velocity", vel);
    // Written back only on a change, because set_velocity wakes the body and a visitor that merely
    // reads must leave it asleep.
    if (vel != vel_before) set_velocity(vel);
    Vec3 spin = angular_velocity(), spin_before = spin;
    v("angular_velocity", spin);
    if (spin != spin_before) set_angular_velocity(spin);
    // Centre first: setting it fixes it; the flag after it can make it automatic again.
    Vec3 com = center_of_mass(), com_before = com;
    v("center_of_mass", com);
    // An unconditional call would switch the automatic centre off on each visit.
    if (com != com_before) set_center_of_mass(com);
    bool automatic = auto_center_of_mass_;
    v("auto_center_of_mass", automatic);
    // Switching automatic off pins the centre at its present value.
    if (automatic != auto_center_of_mass_) {
        if (automatic)
            reset_center_of_mass();
        else
            set_center_of_mass(center_of_mass());
    }
}

}  // namespace furrow
