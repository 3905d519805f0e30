#pragma once
// The standard input component of the wheel-collider package, as the game uses it: every
// physics step it reads the driver's controls and hands them to its vehicle controller.
//
// On a phone (and in the headless game) the controls are three stored floats that the on-screen
// pedals and buttons write: move_key steers (-1..1), race_key is the pedal (1 forward, -1
// reverse) and brake_key the handbrake (0..1). On a desktop with keyboard input switched on
// (set_vehicle_keyboard_axes) it reads the named input axes instead. Out-of-range values are
// clamped: steer to -1..1, the others to 0..1.
//
// With continuous forward and reverse (the default) one pedal both brakes and drives: while the
// vehicle rolls forward faster than 0.1 m/s, reverse brakes; otherwise reverse drives backwards,
// and forward first brakes a vehicle rolling backwards faster than 0.1 m/s, then drives. Without
// it, reverse brakes and a held Ctrl key turns it into backwards throttle.
//
// The reset key (R) pressed in any frame since the last step resets the vehicle. It is a key of
// its own: Return also clicks the focused menu button, and must never stop a moving machine.

#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class VehicleController;

/// Whether the standard input reads the desktop's input axes rather than the stored controls.
/// Off by default; the desktop game switches it on when the keyboard drives the axes.
void set_vehicle_keyboard_axes(bool on);
bool vehicle_keyboard_axes();

class VehicleStandardInput final : public Behaviour {
    FURROW_TYPE(VehicleStandardInput)

public:
    /// The vehicle driven; a missing one is taken from the same object whenever this is enabled.
    Ref<VehicleController> target;
    bool continuous_forward_and_reverse = true;
    /// The desktop's axes.
    std::string steer_axis = "Horizontal";
    std::string throttle_and_brake_axis = "Vertical";
    std::string handbrake_axis = "Jump";
    std::string reset_key = "R";
    /// The stored controls.
    std::string race_key = "race";
    std::string move_key = "move";
    std::string brake_key = "brake";

    /// The raw controls of one step: steer -1..1, forward, reverse and handbrake 0..1.
    struct Controls {
        float steer = 0.0f, forward = 0.0f, reverse = 0.0f, handbrake = 0.0f;
    };
    struct Pedals {
        float throttle = 0.0f, brake = 0.0f;
    };
    Controls read_controls() const;
    /// Forward and reverse as throttle and brake, at the vehicle's signed speed.
    Pedals pedals(const Controls& c, float speed) const;

    void on_enable() override;
    void on_frame() override;
    void on_physics_step() override;
    void fields(FieldVisitor& v) override;

private:
    void note_reset_key();
    bool reset_requested_ = false;
    std::uint64_t reset_frame_ = 0;  // the frame whose key press was taken
};

}  // namespace furrow
