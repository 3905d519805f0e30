#pragma once
// Walks the farmer of the level scenes with the on-screen joystick, one physics step at a time:
// the stick's x turns him, its y walks him forward or back. His walking animation and the dust
// at his feet run only while he moves.

#include "platform/behaviour.hpp"

namespace furrow {

class Animator;

/// What the on-screen joystick asks of a walker in one physics step.
struct WalkStep {
    float turn = 0.0f;     // degrees about the walker's own up axis
    float advance = 0.0f;  // metres along his own forward axis
    bool moving() const { return turn != 0.0f || advance != 0.0f; }
};

/// The joystick's axes "Horizontal" and "Vertical" scaled by this step's time and the speeds.
WalkStep joystick_walk_step(float forward_speed, float rotation_speed);

class FarmerMovement : public Behaviour {
    FURROW_TYPE(FarmerMovement)

public:
    float ForwardSpeed = 0.0f;   // metres per second at full stick
    float RotationSpeed = 0.0f;  // degrees per second at full stick
    Ref<Animator> anim;          // enabled while moving
    Ref<GameObject> particle;    // dust, shown while moving

    void on_first_frame() override;
    void on_physics_step() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
