/*
 * Turns the wheels' inputs into forces on a rigid body and writes back each wheel's new state. A
 * step makes passes over shared contact records: first rays and spring loads, then the force each
 * tyre wants, then the friction limit, the forces themselves and the spin. The order matters,
 * since a wheel's share of the weight needs the total load, and brakes can help one another only
 * once every demand is known. Wheels that miss the ground leave during the first pass and just
 * spin freely.
 */
#include "platform/vehicles/wheel_solver.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/transform.hpp"
#include "platform/vehicles/wheel_collider.hpp"

namespace furrow {
namespace {

/// Share of the contact's speed the tyre takes out in one step.
constexpr float kSpeedShare = 0.5f;
/// A sliding wheel spins at most this much faster than the ground goes by, radians per second.
constexpr float kMaxSpinExcess = 60.0f;
/// Bearing drag of a wheel in the air: its spin falls as 1 / (1 + k t).
constexpr float kAirSpinDrag = 0.3f;
constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// Working record of one grounded wheel for one step. Drive, brake and side_force are signed
// newtons along forward and side; brake stays within plus or minus brake_cap, and stop_residual is
// the stopping force that did not fit.
struct Contact {
    WheelCollider* wheel = nullptr;
    RaycastHit hit;
    Vec3 ground_velocity{0.0f};
    float load = 0.0f;
    Vec3 forward{0.0f}, side{0.0f};
    float v_long = 0.0f, v_lat = 0.0f;
    float drive = 0.0f, brake_cap = 0.0f, brake = 0.0f, stop_residual = 0.0f, side_force = 0.0f;
};

// A solid disc, half of mass times radius squared: 40 kg at 0.5 m gives 5 kg m². The floors keep
// it above zero, because callers divide by it.
float inertia(const WheelCollider& w) {
    float r = std::max(w.radius, 0.01f);
    return std::max(0.5f * std::max(w.mass, 0.1f) * r * r, 1e-3f);
}

// Brakes take the spin toward zero without turning it round.
float brake_spin(float spin, float brake_torque, float inertia, float dt) {
    // With 500 N m on an inertia of 5 and a 0.02 s step the drop is 2 rad/s: a spin of -3 becomes
    // -1, and a spin of 1.5 stops at 0.
    float drop = std::max(brake_torque, 0.0f) / inertia * dt;
    if (std::fabs(spin) <= drop) return 0.0f;
    return spin - std::copysign(drop, spin);
}

}  // namespace

void WheelSolver::hang(WheelCollider& w, float dt, bool driven) {
    w.grounded_ = false;
    w.hit_ = {};
    float i = inertia(w);
    if (driven) w.spin_ += w.motor_torque / i * dt;
    w.spin_ = brake_spin(w.spin_, w.brake_torque, i, dt) / (1.0f + kAirSpinDrag * dt);
}

void WheelSolver::idle(WheelCollider& w, float dt) {
    hang(w, dt, false);
    spin_on(w, dt);
}

void WheelSolver::step(RigidBody& body, std::span<WheelCollider* const> wheels, float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones;
    // dt is a divisor below.
    if (!(dt > 0.0f)) return;
    PhysicsWorld* pw = physics_world();
    Vec3 gravity = pw ? pw->gravity() : kDefaultGravity;
    float mass = std::max(body.mass, 1e-3f);

    // Rays first: every wheel's load is known before any tyre force.
    std::vector<Contact> contacts;
    contacts.reserve(wheels.size());
    float total_load = 0.0f;
    for (WheelCollider* w : wheels) {
        Vec3 up = w->transform().up();
        float travel_max = std::max(w->suspension_distance, 0.0f);
        float radius = std::max(w->radius, 0.01f);
        Vec3 top = w->transform().position();
        RaycastHit hit;
        std::uint32_t mask = static_cast<std::uint32_t>(w->layer_mask);
        if (!pw || !pw->raycast(top, -up, travel_max + radius, mask, hit, QueryTriggers::ignore, &body)) {
            w->travel_ = travel_max;
            w->compression_ = 0.0f;
            hang(*w, dt, true);
            continue;
        }
        // The ray starts at the top of the travel, so the radius comes off the distance. With
        // radius 0.5 and travel 0.2, a hit at 0.6 leaves the wheel 0.1 down and half compressed.
        w->travel_ = std::clamp(hit.distance - radius, 0.0f, travel_max);
        w->compression_ = travel_max > 0.0f ? (travel_max - w->travel_) / travel_max : 1.0f;
        Vec3 ground_velocity = hit.rigid_body ? hit.rigid_body->point_velocity(hit.point) : Vec3(0.0f);
        // Squashed beyond its travel, the tyre goes on pushing with the same spring.
        float squeeze = travel_max - w->travel_ + std::max(radius - hit.distance, 0.0f);
        // Positive while the body sinks toward the ground. On rebound the damper term turns
        // negative, and the floor at zero keeps the wheel from pulling the body down.
        float speed_in = glm::dot(body.point_velocity(top) - ground_velocity, -up);
        float load = std::max(w->suspension_spring * squeeze + w->suspension_damper * speed_in, 0.0f);
        Contact& c = contacts.emplace_back();
        c.wheel = w;
        c.hit = hit;
        c.ground_velocity = ground_velocity;
        c.load = load;
        total_load += load;
    }

    // The force each tyre asks for, with the body's weight shared out by load.
    float residual_sum = 0.0f;
    for (Contact& c : contacts) {
        WheelCollider& w = *c.wheel;
        float radius = std::max(w.radius, 0.01f);
        // The part of the body's mass this wheel answers for: 1000 kg over loads of 3000 N and
        // 1000 N splits into 750 kg and 250 kg.
        float share_mass = total_load > 0.0f ? mass * c.load / total_load : 0.0f;
        Vec3 n = c.hit.normal;
        Quat mount = w.transform().rotation();
        Vec3 heading = mount * (quat_angle_axis(w.steer_angle, kUp) * kForward);
        Vec3 along = heading - n * glm::dot(heading, n);
        if (glm::length(along) < 1e-4f) along = glm::cross(mount * kRight, n);  // standing on a wall
        c.forward = glm::normalize(along);
        c.side = glm::normalize(glm::cross(n, c.forward));
        Vec3 v = body.point_velocity(c.hit.point) - c.ground_velocity;
        c.v_long = glm::dot(v, c.forward);
        c.v_lat = glm::dot(v, c.side);
        c.drive = w.motor_torque / radius;
        c.brake_cap = std::max(w.brake_torque, 0.0f) / radius + std::max(w.rolling_resistance, 0.0f) * c.load;
        // The force that would remove half the rolling speed this step and cancel both gravity
        // along the ground and the motor. On the flat with no motor, 250 kg at 0.1 m/s and a 0.02
        // s step ask for -625 N; a cap of 400 N gives -400 and leaves -225 over.
        float stop = -share_mass * (kSpeedShare * c.v_long / dt + glm::dot(gravity, c.forward)) - c.drive;
        c.brake = std::clamp(stop, -c.brake_cap, c.brake_cap);
        c.stop_residual = stop - c.brake;
        c.side_force = -share_mass * (kSpeedShare * c.v_lat / dt + glm::dot(gravity, c.side));
        residual_sum += c.stop_residual;
    }

    // What unbraked wheels cannot hold goes to the brakes that have room left.
    if (std::fabs(residual_sum) > 1e-6f) {
        float dir = residual_sum > 0.0f ? 1.0f : -1.0f;
        float room_total = 0.0f;
        // Room is how far a brake can still move in the wanted direction. For a residual of -225,
        // a wheel at -600 with a cap of 1000 has 400 left, so it takes 225 / 400 of that and ends
        // at -825.
        for (const Contact& c : contacts) room_total += c.brake_cap - dir * c.brake;
        if (room_total > 1e-6f) {
            float take = std::min(1.0f, std::fabs(residual_sum) / room_total);
            for (Contact& c : contacts) c.brake += dir * (c.brake_cap - dir * c.brake) * take;
        }
    }

    for (Contact& c : contacts) {
        WheelCollider& w = *c.wheel;
        float radius = std::max(w.radius, 0.01f);
        float fx = c.drive + c.brake;
        float fy = c.side_force;
        float fx_max = std::max(w.forward_grip, 0.0f) * c.load;
        float fy_max = std::max(w.sideways_grip, 0.0f) * c.load;
        bool sliding = false;
        // Without grip or load the ellipse has no size, and dividing by its limits would fail.
        if (fx_max <= 0.0f || fy_max <= 0.0f) {
            fx = fy = 0.0f;
            sliding = c.drive != 0.0f || w.brake_torque > 0.0f;
        } else {
            // Demands of 0.9 and 1.2 times the limits give e = 2.25; both are scaled by 1 / 1.5 to
            // 0.6 and 0.8, which lies exactly on the ellipse and keeps the force's direction.
            float e = (fx / fx_max) * (fx / fx_max) + (fy / fy_max) * (fy / fy_max);
            if (e > 1.0f) {
                float scale = 1.0f / std::sqrt(e);
                fx *= scale;
                fy *= scale;
                sliding = true;
            }
        }

        Vec3 force = c.hit.normal * c.load + c.forward * fx + c.side * fy;
        body.add_force_at_position(force, c.hit.point);
        if (RigidBody* other = c.hit.rigid_body; other && !other->is_kinematic)
            other->add_force_at_position(-force, c.hit.point);

        // The wheel's spin: rolling with the ground, unless the tyre slides.
        float rolling = c.v_long / radius;
        if (!sliding) {
            w.spin_ = rolling;
        } else if (std::fabs(c.drive) <= std::fabs(c.brake) && w.brake_torque >= std::fabs(fx) * radius) {
            w.spin_ = 0.0f;  // locked by the brakes
        } else {
            float i = inertia(w);
            // The motor turns the wheel and the ground's reaction holds it back; the brake is
            // applied afterwards so that it can stop the spin but not reverse it.
            float spin = w.spin_ + (w.motor_torque - fx * radius) / i * dt;
            spin = brake_spin(spin, w.brake_torque, i, dt);
            // The range runs from the rolling speed to 60 rad/s beyond it in the motor's
            // direction. Rolling at 10, forward drive allows 10 to 70 and reverse drive -50 to 10.
            float lo = std::min(rolling, rolling + std::copysign(kMaxSpinExcess, c.drive));
            float hi = std::max(rolling, rolling + std::copysign(kMaxSpinExcess, c.drive));
            w.spin_ = std::clamp(spin, lo, hi);
        }

        w.grounded_ = true;
        w.hit_.collider = Ref<Collider>(c.hit.collider);
        w.hit_.point = c.hit.point;
        w.hit_.normal = c.hit.normal;
        w.hit_.forward_dir = c.forward;
        w.hit_.sideways_dir = c.side;
        w.hit_.force = c.load;
        w.hit_.forward_force = fx;
        w.hit_.sideways_force = fy;
        w.hit_.forward_slip = w.spin_ * radius - c.v_long;
        w.hit_.sideways_slip = c.v_lat;
    }
    for (WheelCollider* w : wheels) spin_on(*w, dt);
}

void WheelSolver::spin_on(WheelCollider& w, float dt) {
    constexpr float kRadiansToRpm = 60.0f / (2.0f * 3.14159265f);
    w.rpm_ = w.spin_ * kRadiansToRpm;
    w.spin_angle_ = wrap_degrees(w.spin_angle_ + glm::degrees(w.spin_ * dt));
}

}  // namespace furrow
