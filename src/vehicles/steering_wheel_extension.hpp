#pragma once
// The on-screen steering wheel as the game uses it: the touch-controls package's wheel (finger
// angle maths, clamping at full lock, the return to centre after release), extended to store its
// position as "steer" (wheel angle / full lock, -1..1) at every turn: on the press, on each drag
// and at each step of the return. The drivetrain machines read "steer" every physics step.
//
// The wheel's own settings appear under the game's names as well: maxSteeringAngle is the
// package's full lock and releasedSpeed a tenth of its return speed (45 → 450 degrees a second,
// back from 120 degrees in about 0.27 s).

#include "platform/input_packages/steering_wheel.hpp"

namespace furrow {

class SteeringWheelExtension : public SteeringWheel {
    FURROW_TYPE(SteeringWheelExtension)

public:
    /// Full lock, degrees.
    float maxSteeringAngle() const { return maximum_angle; }
    /// The return speed divided by 10.
    float releasedSpeed() const { return release_speed / kReleaseSpeedFactor; }
    /// Current wheel angle, degrees, positive clockwise.
    float wheelAngle() const { return angle(); }
    /// Finger angle at the previous touch point, degrees.
    float wheelPrevAngle() const { return previous_finger_angle(); }
    /// The rotation last given to the wheel picture.
    Vec3 localEulerAngles() const { return {0.0f, 0.0f, -angle()}; }

    void fields(FieldVisitor& v) override;

protected:
    void wheel_turned() override;

private:
    static constexpr float kReleaseSpeedFactor = 10.0f;
};

}  // namespace furrow
