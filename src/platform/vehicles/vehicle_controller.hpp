#pragma once
// The vehicle controller of the wheel-collider package: every physics step it turns the driver's
// four inputs into steering angles and motor and brake torques on the vehicle's wheels, and it
// knows the vehicle's signed forward speed. Inputs are plain values a driver component (the
// standard input) sets; they are clamped where they are used.
//
// The motor's torque fades to nothing over the last governor_band below the top speed, forward
// and in reverse, so a machine holds its top speed instead of winding up; the steering lock
// narrows with speed and the wheels turn toward it at steer_speed.
//
// While it hands each wheel its torques it also publishes that wheel's combined drive and brake
// input under rot_key in the preference store ("rot", which the game's wheel visuals read), so
// after a step the key holds the last wheel's value.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class RigidBody;
class WheelCollider;

class VehicleController final : public Behaviour {
    FURROW_TYPE(VehicleController)

public:
    /// The wheels in their order; empty: every wheel below the vehicle, in hierarchy order.
    std::vector<Ref<WheelCollider>> wheels;
    /// Full steering lock at a standstill and at max_forward_speed, degrees.
    float max_steer_angle = 35.0f;
    float high_speed_steer_angle = 35.0f;
    /// How fast the steered wheels turn toward the lock asked for, degrees per second (0: at once).
    float steer_speed = 120.0f;
    /// Newton metres per driven wheel at full throttle, per braked wheel at full brake, and per
    /// handbraked wheel at full handbrake.
    float max_motor_torque = 1500.0f;
    float max_brake_torque = 2500.0f;
    float max_handbrake_torque = 5000.0f;
    /// Newton metres holding back each driven wheel while the throttle is released (the engine
    /// and the transmission dragging).
    float engine_braking = 0.0f;
    /// Top speeds, metres per second.
    float max_forward_speed = 7.0f;
    float max_reverse_speed = 3.0f;
    /// Below the top speed by this much (m/s) the motor starts to fade.
    float governor_band = 0.6f;
    /// A reset puts the vehicle upright this far above where it was, metres.
    float reset_height = 1.0f;
    /// The stored float the combined input goes to; "" publishes nothing.
    std::string rot_key = "rot";

    /// Steer -1 (left) .. 1 (right); throttle -1 (backwards) .. 1; brake and handbrake 0 .. 1.
    float steer_input = 0.0f;
    float throttle_input = 0.0f;
    float brake_input = 0.0f;
    float handbrake_input = 0.0f;

    void set_inputs(float steer, float throttle, float brake, float handbrake);
    /// Metres per second along the vehicle's forward axis, negative backwards.
    float speed() const;
    /// The steered wheels' angle now, degrees.
    float steer_angle() const { return steer_angle_; }
    /// Metres driven along the vehicle's forward axis since it started, backwards counting
    /// negative (the `odometer` field; scripts may set it to 0 to measure a stretch).
    float odometer() const { return odometer_; }
    /// Upright, a little above where it stands, heading kept, at rest.
    void reset_vehicle();

    /// One wheel's throttle and brake as one signed value: with the brake stronger than the
    /// throttle, brake − |throttle|; otherwise the throttle less the brake, with the throttle's sign.
    static float combined_input(float throttle, float brake);

    void on_physics_step() override;
    /// Switched off, it takes the motor's torque off its wheels (brakes and steering stay as they
    /// were), so a machine left running does not drive on by itself.
    void on_disable() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<VehicleController>& m);

private:
    std::vector<WheelCollider*> wheel_list() const;
    float steer_angle_ = 0.0f;
    float speed_ = 0.0f;  // as of the last step, for scripts
    float odometer_ = 0.0f;
};

}  // namespace furrow
