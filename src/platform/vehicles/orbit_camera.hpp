#pragma once
// The orbit camera of the drivetrain vehicle package: it circles its target at `distance`,
// looking at a point `height` above it. Its x and y inputs (-1..1, fed each step by an input
// component) turn it around and up and down; with no x input it swings back behind the target
// at return_speed. It moves its own object after every frame update.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class OrbitCamera final : public Behaviour {
    FURROW_TYPE(OrbitCamera)

public:
    Ref<GameObject> target;
    float distance = 7.0f;
    float height = 1.5f;
    /// Degrees per second at full input.
    float x_speed = 120.0f;
    float y_speed = 60.0f;
    /// Pitch limits and the pitch it starts at, degrees.
    float min_pitch = -5.0f;
    float max_pitch = 70.0f;
    float start_pitch = 15.0f;
    /// How quickly it swings back behind the target without x input (per second).
    float return_speed = 2.0f;

    float x_input = 0.0f;
    float y_input = 0.0f;

    void set_x_input(float v) { x_input = v; }
    void set_y_input(float v) { y_input = v; }
    /// Follows another object from now on, starting behind it.
    void set_target(GameObject* object);
    /// Jumps behind the target.
    void initialize();

    void on_first_frame() override { initialize(); }
    void on_after_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<OrbitCamera>& m);

private:
    float yaw_offset_ = 0.0f;  // degrees from straight behind
    float pitch_ = 15.0f;
};

}  // namespace furrow
