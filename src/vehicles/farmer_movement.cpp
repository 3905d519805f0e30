/*
 * Converts stick input into a turn and an advance per physics step, and lets that same result
 * decide whether animation and dust run.
 */
#include "vehicles/farmer_movement.hpp"

#include "platform/effects/animator.hpp"
#include "platform/world.hpp"

namespace furrow {

// At full stick, a speed of 5 and a step of 0.02 s, the advance is 1 * 0.02 * 5 = 0.1 m.
WalkStep joystick_walk_step(float forward_speed, float rotation_speed) {
    const Input& input = world().input();
    float dt = game_time().delta_time;
    return {input.axis("Horizontal") * dt * rotation_speed, input.axis("Vertical") * dt * forward_speed};
}

void FarmerMovement::on_first_frame() { game_time().time_scale = 1.0f; }

void FarmerMovement::on_physics_step() {
    WalkStep step = joystick_walk_step(ForwardSpeed, RotationSpeed);
    bool moving = step.moving();
    anim->set_enabled(moving);
    particle->set_active(moving);
    // Turning comes first, so the advance follows the new heading.
    transform().rotate(kUp, step.turn);
    transform().translate(kForward * step.advance);
}

void FarmerMovement::fields(FieldVisitor& v) {
    v("ForwardSpeed", ForwardSpeed);
    v("RotationSpeed", RotationSpeed);
    v("anim", anim);
    v("particle", particle);
}

}  // namespace furrow
