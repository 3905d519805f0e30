#pragma once
// The wheel model behind WheelCollider: one physics step of all the wheels under one rigid body.
//
// Each wheel casts a ray down its suspension (its own object's down axis). A wheel on the ground pushes the body along the
// ground's normal with its spring and damper; that push is its load. Along the ground the tyre
// works as a stick-slip contact: the force it asks for is what would take out a share of the
// contact's speed in this step and hold the body against the pull of gravity, with the weight
// split between the wheels by their loads. Forward, the motor's force comes on top, and the
// brakes (with rolling resistance) may give up to their torque's worth to stop the wheel; a
// braked wheel takes over what unbraked ones cannot hold, so a handbrake on one axle holds the
// whole machine on a slope. Forward and side force together stay inside the friction ellipse of
// grip × load; beyond it the tyre slides (it spins or locks). The reaction goes to a rigid body
// the wheel stands on.
//
// Asking for a share of the speed rather than all of it keeps the contact from overshooting at
// the 0.02 s step, which is what makes the machines sit still at rest.

#include <span>

namespace furrow {

class RigidBody;
class WheelCollider;

struct WheelSolver {
    /// Casts every wheel's ray, then works out and applies the suspension and tyre forces.
    static void step(RigidBody& body, std::span<WheelCollider* const> wheels, float dt);
    /// A wheel with no dynamic body to carry (none, or a kinematic one): it keeps its travel,
    /// and its spin runs down whatever the motor's torque.
    static void idle(WheelCollider& wheel, float dt);

private:
    /// Off the ground: no forces; the brakes and bearing drag slow the spin, and the motor's
    /// torque (when `driven`) speeds it up.
    static void hang(WheelCollider& wheel, float dt, bool driven);
    /// The rpm and the turned angle from the spin.
    static void spin_on(WheelCollider& wheel, float dt);
};

}  // namespace furrow
