#pragma once
// The engine and gearbox of the drivetrain vehicle package, as plain maths: engine speed from
// the driven wheels' speed, the torque the engine gives at that speed, and an automatic gearbox
// that shifts up and down by engine speed (with no drive while a shift is under way).

#include <vector>

namespace furrow {

struct DrivetrainSettings {
    /// Peak engine torque (newton metres) and where it lies on the rev range (rpm).
    float engine_torque = 420.0f;
    float idle_rpm = 900.0f;
    float peak_rpm = 1800.0f;
    float max_rpm = 2800.0f;
    /// Forward gear ratios, first gear first, and the reverse ratio (a positive number).
    std::vector<float> gear_ratios{4.0f, 2.4f, 1.5f, 1.0f};
    float reverse_ratio = 4.0f;
    float final_drive = 5.5f;
    /// Share of the engine's torque that reaches the wheels.
    float efficiency = 0.85f;
    /// Shift up above and down below these shares of max_rpm.
    float shift_up = 0.85f;
    float shift_down = 0.4f;
    /// Seconds without drive while a gear goes in.
    float shift_time = 0.25f;
};

class Drivetrain {
public:
    /// Gear: -1 reverse, 1 .. number of gear ratios forward.
    int gear() const { return gear_; }
    float engine_rpm() const { return rpm_; }
    bool shifting() const { return shift_left_ > 0.0f; }

    /// Engine torque at an engine speed with full throttle: from about half the peak at idle up
    /// to the peak, then down to nothing at max_rpm (the governor).
    static float torque_at(const DrivetrainSettings& s, float rpm);

    /// Puts the gearbox in reverse (true) or first (false), unless it is there already.
    void select_direction(const DrivetrainSettings& s, bool reverse);
    /// One step: engine speed from the driven wheels' mean spin (radians per second, positive
    /// forward), automatic shifts, and the total torque for the driven wheels at this throttle
    /// (0..1), signed for the direction of the gear.
    float step(const DrivetrainSettings& s, float wheel_spin, float throttle, float dt);

private:
    float ratio(const DrivetrainSettings& s) const;
    int gear_ = 1;
    float rpm_ = 0.0f;
    float shift_left_ = 0.0f;
};

}  // namespace furrow
