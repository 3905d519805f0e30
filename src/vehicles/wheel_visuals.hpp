#pragma once
// Wheel models that spin to match the machine: from the vehicle's published wheel input
// ("rot"), from the joystick's "Vertical" axis, from the physics wheels' rpm, or, on the menu,
// at a steady rate. Each turns its wheel models once a frame and affects nothing else.

#include "platform/behaviour.hpp"

namespace furrow {

class WheelCollider;

/// Spins about the local x axis by "rot" × -6 degrees a frame (not scaled by frame time).
class WheelRot : public Behaviour {
    FURROW_TYPE(WheelRot)

public:
    float rot = 0.0f;  // declared, not used

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Spins about the local x axis by RotateValue × frame time × the "Vertical" axis.
class WheelRotate : public Behaviour {
    FURROW_TYPE(WheelRotate)

public:
    float RotateValue = 5.0f;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// The buggy's wheels: like WheelRotate, about the local z axis and the other way round.
class buggiwheelrotator : public Behaviour {
    FURROW_TYPE(buggiwheelrotator)

public:
    float RotateValue = 5.0f;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Two wheel models spun from their physics wheels: rpm × 3 degrees a second each (half of what
/// a true rpm would turn), about their local x axes.
class wheelrotate : public Behaviour {
    FURROW_TYPE(wheelrotate)

public:
    Ref<Transform> wheel1, wheel2;
    Ref<WheelCollider> wh1, wh2;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Menu decoration: spins about the local x axis at 100 degrees a second, whatever the input.
class mainmenuewheelrotator : public Behaviour {
    FURROW_TYPE(mainmenuewheelrotator)

public:
    void on_frame() override;
};

}  // namespace furrow
