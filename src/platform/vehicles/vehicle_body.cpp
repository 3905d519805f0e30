/*
 * Runs one vehicle's drive once per physics step: it limits the inputs, settles the gearbox
 * direction, then passes the driven wheels' average speed and the throttle through the drivetrain
 * to get a torque. That torque, the two brakes and a rate-limited steering angle are written onto
 * the wheels, while drag, boost and air control act on the rigid body directly. Direction has to
 * be settled before the drivetrain steps, because in reverse the two pedals trade places. Gear,
 * steering angle and remaining boost carry over from step to step.
 */
#include "platform/vehicles/vehicle_body.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/math.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

/// Nearly at a standstill, metres per second: the brake may put the gearbox in reverse.
constexpr float kStandstill = 0.5f;
// Pedal travel, 0 to 1, beyond which a pedal counts as pressed when choosing a direction.
constexpr float kPressed = 0.1f;
// One turn is 2π radians and a minute 60 seconds, so 60 rpm becomes about 6.28 radians per second.
constexpr float kRpmToRadians = 2.0f * 3.14159265f / 60.0f;

}  // namespace

// Sideways and vertical motion drop out of the dot product: velocity (3, 0, 4) with forward (0, 0,
// 1) gives 4. Without a rigid body the result is 0.
float VehicleBody::speed() const {
    const RigidBody* body = game_object().get_component<RigidBody>();
    return body ? glm::dot(body->velocity(), transform().forward()) : 0.0f;
}

// The child search happens only when the list itself is empty. A filled list whose references have
// all gone yields no wheels, not the fallback.
std::vector<WheelCollider*> VehicleBody::wheel_list() const {
    if (wheels.empty()) return game_object().get_components_in_children<WheelCollider>();
    std::vector<WheelCollider*> out;
    for (const Ref<WheelCollider>& w : wheels)
        if (WheelCollider* p = w.get()) out.push_back(p);
    return out;
}

void VehicleBody::on_physics_step() {
    RigidBody* body = game_object().get_component<RigidBody>();
    if (!body) return;
    float dt = game_time().delta_time;
    // The negative start value is replaced here, not in the constructor, so a boost_duration set
    // before the first step counts.
    if (boost_left_ < 0.0f) boost_left_ = std::max(boost_duration, 0.0f);
    speed_ = speed();
    float accelerate = clamp01(finite_or_zero(accelerate_input));
    float brake = clamp01(finite_or_zero(brake_input));
    float steer = std::clamp(finite_or_zero(steer_input), -1.0f, 1.0f);
    float handbrake = clamp01(finite_or_zero(handbrake_input));

    float throttle = accelerate;
    if (brake_is_reverse) {
        bool reversing = gearbox_.gear() < 0;
        // Both speed tests are one-sided: a vehicle already rolling backwards may take reverse at
        // once, but one doing 3 m/s forwards has to slow below 0.5 first.
        if (!reversing && brake > kPressed && accelerate < kPressed && speed_ < kStandstill)
            gearbox_.select_direction(drivetrain, true);
        else if (reversing && accelerate > kPressed && brake < kPressed && speed_ > -kStandstill)
            gearbox_.select_direction(drivetrain, false);
        // The gear is read afresh because the selection above may have changed it. In reverse,
        // accelerate 0 and brake 0.8 become throttle 0.8 and brake 0.
        if (gearbox_.gear() < 0) std::swap(throttle, brake);
    }

    std::vector<WheelCollider*> list = wheel_list();
    float spin = 0.0f;
    int driven = 0;
    bool grounded = false;
    for (WheelCollider* w : list) {
        grounded = grounded || w->is_grounded();
        if (!w->driven) continue;
        spin += w->rpm() * kRpmToRadians;
        ++driven;
    }
    // With no driven wheels the gearbox still steps, on a wheel speed of 0, which also avoids
    // dividing by zero.
    float torque = gearbox_.step(drivetrain, driven > 0 ? spin / static_cast<float>(driven) : 0.0f, throttle, dt);
    gear_ = gearbox_.gear();
    rpm_ = gearbox_.engine_rpm();

    // At 10 m/s with the default settings the fade is 0.5, so full steer asks for 21 degrees,
    // halfway between 32 and 10.
    float at_speed = steer_fade_speed > 0.0f ? clamp01(std::fabs(speed_) / steer_fade_speed) : 0.0f;
    float wanted = steer * lerp(max_steer_angle, high_speed_steer_angle, at_speed);
    // At 150 degrees per second and a 0.02 s step the angle moves at most 3 degrees, so reaching
    // 21 from straight takes 7 steps.
    if (steer_speed > 0.0f)
        steer_angle_ += std::clamp(wanted - steer_angle_, -steer_speed * dt, steer_speed * dt);
    else
        steer_angle_ = wanted;

    for (WheelCollider* w : list) {
        w->steer_angle = w->steers ? steer_angle_ : 0.0f;
        // The torque is shared equally, so adding driven wheels does not add drive.
        w->motor_torque = w->driven && driven > 0 ? torque / static_cast<float>(driven) : 0.0f;
        w->brake_torque = (w->braked ? brake * max_brake_torque : 0.0f) +
                          (w->handbraked ? handbrake * max_handbrake_torque : 0.0f);
    }

    Vec3 v = body->velocity();
    // At 20 m/s and a drag of 0.9 this is 360 N against the motion. The floor at 0 keeps a
    // negative setting from pushing the vehicle along.
    body->add_force(-v * glm::length(v) * std::max(air_drag, 0.0f));

    if (boost_button && boost_left_ > 0.0f) {
        body->add_force(transform().forward() * boost_force);
        // The floor at 0 matters: a value below 0 would read as "not started" in the next step and
        // refill the boost.
        boost_left_ = std::max(boost_left_ - dt, 0.0f);
    } else if (!boost_button) {
        // Holding the button on an empty boost reaches neither branch, so refilling waits for
        // release. At 0.25 per second a full 2 seconds takes 8 seconds to return.
        boost_left_ = std::min(boost_left_ + std::max(boost_recharge, 0.0f) * dt, std::max(boost_duration, 0.0f));
    }

    // One wheel on the ground is enough to switch air control off.
    if (!grounded) {
        float yaw = std::clamp(finite_or_zero(yaw_input), -1.0f, 1.0f);
        float pitch = std::clamp(finite_or_zero(pitch_input), -1.0f, 1.0f);
        body->add_relative_torque({pitch * air_pitch_acceleration, yaw * air_yaw_acceleration, 0.0f},
                                  ForceMode::acceleration);
    }
}

void VehicleBody::on_disable() {
    for (WheelCollider* w : wheel_list()) w->motor_torque = 0.0f;
}

// The drivetrain's settings appear under plain names, without a prefix. The last three entries are
// copies that the step rewrites, so setting them does not steer the gearbox.
void VehicleBody::fields(FieldVisitor& v) {
    v("wheels", wheels);
    v("engine_torque", drivetrain.engine_torque);
    v("idle_rpm", drivetrain.idle_rpm);
    v("peak_rpm", drivetrain.peak_rpm);
    v("max_rpm", drivetrain.max_rpm);
    v("gear_ratios", drivetrain.gear_ratios);
    v("reverse_ratio", drivetrain.reverse_ratio);
    v("final_drive", drivetrain.final_drive);
    v("efficiency", drivetrain.efficiency);
    v("shift_up", drivetrain.shift_up);
    v("shift_down", drivetrain.shift_down);
    v("shift_time", drivetrain.shift_time);
    v("max_steer_angle", max_steer_angle);
    v("high_speed_steer_angle", high_speed_steer_angle);
    v("steer_fade_speed", steer_fade_speed);
    v("steer_speed", steer_speed);
    v("max_brake_torque", max_brake_torque);
    v("max_handbrake_torque", max_handbrake_torque);
    v("brake_is_reverse", brake_is_reverse);
    v("air_drag", air_drag);
    v("boost_force", boost_force);
    v("boost_duration", boost_duration);
    v("boost_recharge", boost_recharge);
    v("air_yaw_acceleration", air_yaw_acceleration);
    v("air_pitch_acceleration", air_pitch_acceleration);
    v("accelerate_input", accelerate_input);
    v("brake_input", brake_input);
    v("steer_input", steer_input);
    v("handbrake_input", handbrake_input);
    v("boost_button", boost_button);
    v("yaw_input", yaw_input);
    v("pitch_input", pitch_input);
    v("speed", speed_);
    v("gear", gear_);
    v("engine_rpm", rpm_);
}

void VehicleBody::methods(MethodTable<VehicleBody>& m) {
    m.add("set_accelerate_input", &VehicleBody::set_accelerate_input);
    m.add("set_brake_input", &VehicleBody::set_brake_input);
    m.add("set_steer_input", &VehicleBody::set_steer_input);
    m.add("set_handbrake_input", &VehicleBody::set_handbrake_input);
    m.add("set_yaw_input", &VehicleBody::set_yaw_input);
    m.add("set_pitch_input", &VehicleBody::set_pitch_input);
}

}  // namespace furrow
