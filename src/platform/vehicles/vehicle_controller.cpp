/*
 * Turns stored driver inputs into per-wheel steering, motor and brake values once per physics
 * step, without a gearbox. Signed forward speed is measured first, because the odometer, the
 * steering lock and the top-speed governor all depend on it. The steering angle persists between
 * steps and moves toward its goal at a limited rate, and a reset returns it to straight.
 */
#include "platform/vehicles/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

/// Less throttle than this counts as off the throttle.
constexpr float kOffThrottle = 0.05f;

}  // namespace

void VehicleController::set_inputs(float steer, float throttle, float brake, float handbrake) {
    steer_input = steer;
    throttle_input = throttle;
    brake_input = brake;
    handbrake_input = handbrake;
}

float VehicleController::speed() const {
    const RigidBody* body = game_object().get_component<RigidBody>();
    if (!body) return 0.0f;
    return glm::dot(body->velocity(), transform().forward());
}

// Throttle 0.3 with brake 0.8 gives 0.5; throttle -0.6 with brake 0.2 gives -0.4. After the first
// test the difference cannot be negative, so copysign only adds the throttle's direction.
float VehicleController::combined_input(float throttle, float brake) {
    float drive = std::fabs(throttle);
    if (brake > drive) return brake - drive;
    return std::copysign(drive - brake, throttle);
}

// References that no longer resolve are skipped, so callers can use every pointer without a test.
std::vector<WheelCollider*> VehicleController::wheel_list() const {
    if (wheels.empty()) return game_object().get_components_in_children<WheelCollider>();
    std::vector<WheelCollider*> out;
    out.reserve(wheels.size());
    for (const Ref<WheelCollider>& w : wheels)
        if (WheelCollider* p = w.get()) out.push_back(p);
    return out;
}

void VehicleController::reset_vehicle() {
    Transform& t = transform();
    Vec3 heading = t.forward();
    // Nose straight up or down: the roof shows the way it was heading.
    if (std::fabs(heading.y) > 0.999f) heading = heading.y > 0.0f ? -t.up() : t.up();
    // Flattening the heading leaves only its compass direction. If almost nothing remains there is
    // no direction to look along, so the identity rotation is used.
    heading.y = 0.0f;
    Quat upright = glm::length(heading) < 1e-4f ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : quat_look_rotation(heading);
    t.set_position_and_rotation(t.position() + kUp * reset_height, upright);
    // Motion is cleared as well, otherwise the lifted vehicle would carry on with its old speed
    // and spin.
    if (RigidBody* body = game_object().get_component<RigidBody>()) {
        body->set_velocity(Vec3(0.0f));
        body->set_angular_velocity(Vec3(0.0f));
    }
    steer_angle_ = 0.0f;
}

void VehicleController::on_physics_step() {
    float dt = game_time().delta_time;
    speed_ = speed();
    odometer_ += speed_ * dt;
    float steer = std::clamp(steer_input, -1.0f, 1.0f);
    float throttle = std::clamp(throttle_input, -1.0f, 1.0f);
    float brake = clamp01(brake_input);
    float handbrake = clamp01(handbrake_input);
    // Tested after the clamp because NaN passes through std::clamp unchanged, its comparisons
    // being false. An infinite input has already become -1 or 1 by now and is kept.
    if (!std::isfinite(steer)) steer = 0.0f;
    if (!std::isfinite(throttle)) throttle = 0.0f;

    float at_speed = max_forward_speed > 0.0f ? clamp01(std::fabs(speed_) / max_forward_speed) : 0.0f;
    float lock = lerp(max_steer_angle, high_speed_steer_angle, at_speed);
    float wanted = steer * lock;
    if (steer_speed > 0.0f)
        steer_angle_ += std::clamp(wanted - steer_angle_, -steer_speed * dt, steer_speed * dt);
    else
        steer_angle_ = wanted;

    // Limit and speed are both taken in the direction of the throttle. With throttle -1 at -2.7
    // m/s, going is 2.7 against a limit of 3, and a band of 0.6 gives half torque. Rolling against
    // the throttle makes going negative, so the torque is not cut. A band of 0 turns the fade into
    // a plain cut-off at the limit.
    float limit = throttle >= 0.0f ? max_forward_speed : max_reverse_speed;
    float going = throttle >= 0.0f ? speed_ : -speed_;
    float governor = governor_band > 0.0f ? clamp01((limit - going) / governor_band) : (going < limit ? 1.0f : 0.0f);

    for (WheelCollider* w : wheel_list()) {
        float wheel_throttle = w->driven ? throttle : 0.0f;
        float wheel_brake = w->braked ? brake : 0.0f;
        w->steer_angle = w->steers ? steer_angle_ : 0.0f;
        w->motor_torque = wheel_throttle * max_motor_torque * governor;
        w->brake_torque = wheel_brake * max_brake_torque + (w->handbraked ? handbrake * max_handbrake_torque : 0.0f);
        // Comes after the assignment above, since it adds to the brake torque just set.
        if (w->driven && std::fabs(throttle) < kOffThrottle) w->brake_torque += std::max(engine_braking, 0.0f);
        // The published value leaves the governor out: full throttle at top speed still gives 1 on
        // a driven, unbraked wheel while its motor torque is 0.
        if (!rot_key.empty()) prefs().set_float(rot_key, combined_input(wheel_throttle, wheel_brake));
    }
}

void VehicleController::on_disable() {
    for (WheelCollider* w : wheel_list()) w->motor_torque = 0.0f;
}

// The odometer entry is the running total itself, so a written value is counted on from, while
// speed is measured anew each step.
void VehicleController::fields(FieldVisitor& v) {
    v("wheels", wheels);
    v("max_steer_angle", max_steer_angle);
    v("high_speed_steer_angle", high_speed_steer_angle);
    v("steer_speed", steer_speed);
    v("max_motor_torque", max_motor_torque);
    v("max_brake_torque", max_brake_torque);
    v("max_handbrake_torque", max_handbrake_torque);
    v("engine_braking", engine_braking);
    v("max_forward_speed", max_forward_speed);
    v("max_reverse_speed", max_reverse_speed);
    v("governor_band", governor_band);
    v("reset_height", reset_height);
    v("rot_key", rot_key);
    v("steer_input", steer_input);
    v("throttle_input", throttle_input);
    v("brake_input", brake_input);
    v("handbrake_input", handbrake_input);
    v("speed", speed_);
    v("odometer", odometer_);
}

void VehicleController::methods(MethodTable<VehicleController>& m) { m.add("reset_vehicle", &VehicleController::reset_vehicle); }

}  // namespace furrow
