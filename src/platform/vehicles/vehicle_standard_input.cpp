/*
 * Translates the driver's controls into the vehicle controller's four inputs at every physics
 * step. One global switch decides whether they come from input axes or from stored floats. The
 * pedals are then interpreted by the vehicle's speed, so one control can either brake or drive
 * backwards. Reset presses are collected in frames as well as steps and carried out in a step.
 */
#include "platform/vehicles/vehicle_standard_input.hpp"

#include <algorithm>

#include "platform/math.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Shared by every instance, and read anew at each step, so a change takes effect at once.
bool g_keyboard_axes = false;

/// Faster than this (m/s) the vehicle counts as rolling.
constexpr float kRolling = 0.1f;
/// A pedal pressed further than this counts.
constexpr float kPedalPressed = 0.1f;

}  // namespace

void set_vehicle_keyboard_axes(bool on) { g_keyboard_axes = on; }
bool vehicle_keyboard_axes() { return g_keyboard_axes; }

VehicleStandardInput::Controls VehicleStandardInput::read_controls() const {
    Controls c;
    if (g_keyboard_axes) {
        const Input& in = world().input();
        float vertical = finite_or_zero(in.axis(throttle_and_brake_axis));
        c.steer = std::clamp(finite_or_zero(in.axis(steer_axis)), -1.0f, 1.0f);
        // One signed axis becomes two pedals, of which at most one is pressed: -0.4 gives forward
        // 0 and reverse 0.4.
        c.forward = clamp01(vertical);
        c.reverse = clamp01(-vertical);
        c.handbrake = clamp01(finite_or_zero(in.axis(handbrake_axis)));
    } else {
        const Preferences& store = prefs();
        float race = finite_or_zero(store.get_float(race_key));
        c.steer = std::clamp(finite_or_zero(store.get_float(move_key)), -1.0f, 1.0f);
        c.forward = clamp01(race);
        c.reverse = clamp01(-race);
        c.handbrake = clamp01(finite_or_zero(store.get_float(brake_key)));
    }
    return c;
}

// Returns a signed throttle and a brake. Without the continuous mode, either Ctrl key turns the
// reverse pedal into backward drive, and otherwise it only brakes.
VehicleStandardInput::Pedals VehicleStandardInput::pedals(const Controls& c, float speed) const {
    if (!continuous_forward_and_reverse) {
        const Input& in = world().input();
        if (in.key("Left Ctrl") || in.key("Right Ctrl")) return {-c.reverse, 0.0f};
        return {c.forward, c.reverse};
    }
    // Rolling forwards, the reverse pedal is a brake. From 0.1 m/s down it drives instead: reverse
    // 0.6 gives throttle -0.6.
    if (speed > kRolling) return {c.forward, c.reverse};
    if (c.reverse > kPedalPressed) return {-c.reverse, 0.0f};
    if (c.forward > kPedalPressed) {
        // Still rolling backwards at, say, -2 m/s, the forward pedal brakes first and drives only
        // once the speed is within 0.1 of zero.
        if (speed < -kRolling) return {0.0f, c.forward};
        return {c.forward, 0.0f};
    }
    return {};
}

// A target that is already set wins over the controller on the same object.
void VehicleStandardInput::on_enable() {
    if (!target) target = game_object().get_component<VehicleController>();
}

// Called from frames and steps alike, so a press is kept even when its frame has no physics step.
// The frame number makes it count once: with two steps in frame 120, the second finds the press
// already noted.
void VehicleStandardInput::note_reset_key() {
    const Time& t = game_time();
    if (!reset_key.empty() && world().input().key_down(reset_key) && reset_frame_ != t.frame_count) {
        reset_frame_ = t.frame_count;
        reset_requested_ = true;
    }
}

void VehicleStandardInput::on_frame() { note_reset_key(); }

void VehicleStandardInput::on_physics_step() {
    VehicleController* vehicle = target.get();
    if (!vehicle) return;
    note_reset_key();
    Controls c = read_controls();
    Pedals p = pedals(c, vehicle->speed());
    vehicle->set_inputs(c.steer, p.throttle, p.brake, c.handbrake);
    if (reset_requested_) {
        // Cleared before the reset so that one press moves the vehicle once.
        reset_requested_ = false;
        vehicle->reset_vehicle();
    }
}

void VehicleStandardInput::fields(FieldVisitor& v) {
    v("target", target);
    v("continuous_forward_and_reverse", continuous_forward_and_reverse);
    v("steer_axis", steer_axis);
    v("throttle_and_brake_axis", throttle_and_brake_axis);
    v("handbrake_axis", handbrake_axis);
    v("reset_key", reset_key);
    v("race_key", race_key);
    v("move_key", move_key);
    v("brake_key", brake_key);
}

}  // namespace furrow
