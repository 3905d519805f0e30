#pragma once
// The vehicle body controller of the drivetrain vehicle package: a machine with an engine and an
// automatic gearbox on WheelColliders. Every physics step it takes its inputs (accelerate, brake,
// steer, handbrake, the boost button, yaw and pitch), runs the drivetrain and hands the wheels
// their torques and steering.
//
// - With brake_is_reverse (the default) the brake pedal, held at (nearly) a standstill, puts the
//   gearbox in reverse and then drives backwards; the accelerator then brakes, and held at a
//   standstill it puts the gearbox back into first.
// - Boost pushes the machine forward with boost_force while boost is left (boost_duration
//   seconds when full; it refills at boost_recharge seconds per second while the button is up).
// - Yaw and pitch turn the machine only while no wheel touches the ground (air control).
// - Air drag grows with the square of the speed.
//
// Inputs are stored as given (a steer of 2 stays 2) and clamped where they are used.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"
#include "platform/vehicles/drivetrain.hpp"

namespace furrow {

class RigidBody;
class WheelCollider;

class VehicleBody final : public Behaviour {
    FURROW_TYPE(VehicleBody)

public:
    /// The wheels; empty: every wheel below the vehicle.
    std::vector<Ref<WheelCollider>> wheels;
    DrivetrainSettings drivetrain;
    /// Steering lock at a standstill and from steer_fade_speed (m/s) on, degrees; turning speed.
    float max_steer_angle = 32.0f;
    float high_speed_steer_angle = 10.0f;
    float steer_fade_speed = 20.0f;
    float steer_speed = 150.0f;
    /// Newton metres per braked wheel at full brake and per handbraked wheel at full handbrake.
    float max_brake_torque = 2500.0f;
    float max_handbrake_torque = 4000.0f;
    bool brake_is_reverse = true;
    /// Newtons per (metre per second)².
    float air_drag = 0.9f;
    float boost_force = 5000.0f;
    float boost_duration = 2.0f;
    float boost_recharge = 0.25f;
    /// Turning rates gained per second at full yaw or pitch input in the air, radians per second².
    float air_yaw_acceleration = 2.0f;
    float air_pitch_acceleration = 2.0f;

    // Inputs.
    float accelerate_input = 0.0f;
    float brake_input = 0.0f;
    float steer_input = 0.0f;
    float handbrake_input = 0.0f;
    bool boost_button = false;
    float yaw_input = 0.0f;
    float pitch_input = 0.0f;

    void set_accelerate_input(float v) { accelerate_input = v; }
    void set_brake_input(float v) { brake_input = v; }
    void set_steer_input(float v) { steer_input = v; }
    void set_handbrake_input(float v) { handbrake_input = v; }
    void set_boost_button(bool held) { boost_button = held; }
    void set_yaw_input(float v) { yaw_input = v; }
    void set_pitch_input(float v) { pitch_input = v; }

    /// Metres per second along the machine's forward axis, negative backwards.
    float speed() const;
    int gear() const { return gearbox_.gear(); }
    float engine_rpm() const { return gearbox_.engine_rpm(); }
    /// Seconds of boost left.
    float boost_left() const { return boost_left_; }
    float steer_angle() const { return steer_angle_; }

    void on_physics_step() override;
    /// Switched off, it takes the engine's torque off its wheels (brakes and steering stay).
    void on_disable() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<VehicleBody>& m);

private:
    std::vector<WheelCollider*> wheel_list() const;
    Drivetrain gearbox_;
    float steer_angle_ = 0.0f;
    float boost_left_ = -1.0f;  // < 0: not started, full at the first step
    float speed_ = 0.0f;
    int gear_ = 1;           // copies for scripts
    float rpm_ = 0.0f;
};

}  // namespace furrow
