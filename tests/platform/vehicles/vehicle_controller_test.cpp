// The wheel-collider package's vehicle controller: the "rot" it publishes while handing out the
// wheels' torques (the last wheel's combined input), the torques each wheel gets by its part
// (driven, braked, handbraked, steered), the motor fading at the top speed, the steering lock
// narrowing with speed, and the reset.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/log.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_scene.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

using vehicle_test::kStep;

// A controller on a gliding body (no gravity, nothing under the wheels) with two wheels: a
// driven and braked one, and a free one.
struct Rig {
    World w;
    GameObject* car;
    RigidBody* body;
    VehicleController* controller;
    WheelCollider* drive;
    WheelCollider* free;

    Rig() {
        log_set_echo(false);
        car = w.create("Car");
        body = car->add_component<RigidBody>();
        body->use_gravity = false;
        controller = car->add_component<VehicleController>();
        drive = w.create("Drive", &car->transform())->add_component<WheelCollider>();
        drive->driven = true;
        drive->braked = true;
        drive->handbraked = true;
        drive->steers = true;
        free = w.create("Free", &car->transform())->add_component<WheelCollider>();
        free->braked = false;
        controller->steer_speed = 0.0f;
        w.frame(kStep);
    }
    void step(float throttle, float brake, float speed = 0.0f) {
        controller->set_inputs(0.0f, throttle, brake, 0.0f);
        body->set_velocity(kForward * speed);
        w.frame(kStep);
    }
    float rot() const { return const_cast<World&>(w).prefs().get_float("rot", -99.0f); }
};

struct RotCase {
    float throttle, brake, rot;
};

void PrintTo(const RotCase& c, std::ostream* os) { *os << "throttle " << c.throttle << " brake " << c.brake; }

class PublishedRot : public testing::TestWithParam<RotCase> {};

// With the brake stronger than the throttle, brake − |throttle|; otherwise the throttle less the
// brake, keeping the throttle's sign.
TEST_P(PublishedRot, IsTheLastWheelsCombinedInput) {
    const RotCase& p = GetParam();
    Rig r;
    r.controller->wheels = {r.free, r.drive};
    r.step(p.throttle, p.brake);
    EXPECT_NEAR(r.rot(), p.rot, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PublishedRot,
                         testing::Values(RotCase{1, 0, 1}, RotCase{-1, 0, -1}, RotCase{0, 1, 1}, RotCase{0.5f, 0.2f, 0.3f},
                                         RotCase{-0.5f, 0.2f, -0.3f}, RotCase{0.3f, 0.8f, 0.5f},
                                         RotCase{-0.3f, 0.8f, 0.5f}, RotCase{0, 0, 0}));

TEST(VehicleController, RotComesFromTheLastWheelInTheList) {
    Rig r;
    r.controller->wheels = {r.drive, r.free};
    r.step(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(r.rot(), 0.0f);  // the free wheel gets neither throttle nor brake
    r.controller->wheels = {r.free, r.drive};
    r.step(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(r.rot(), 1.0f);
    r.controller->rot_key = "";
    r.step(-1.0f, 0.0f);
    EXPECT_FLOAT_EQ(r.rot(), 1.0f);  // publishing switched off
}

TEST(VehicleController, HandsEachWheelTheTorquesOfItsPart) {
    Rig r;
    r.controller->max_motor_torque = 1000.0f;
    r.controller->max_brake_torque = 2000.0f;
    r.controller->max_handbrake_torque = 3000.0f;
    r.controller->max_steer_angle = r.controller->high_speed_steer_angle = 30.0f;
    r.controller->set_inputs(-0.5f, 0.5f, 0.25f, 1.0f);
    r.w.frame(kStep);
    EXPECT_FLOAT_EQ(r.drive->motor_torque, 500.0f);
    EXPECT_FLOAT_EQ(r.drive->brake_torque, 500.0f + 3000.0f);
    EXPECT_FLOAT_EQ(r.drive->steer_angle, -15.0f);
    EXPECT_FLOAT_EQ(r.free->motor_torque, 0.0f);
    EXPECT_FLOAT_EQ(r.free->brake_torque, 0.0f);
    EXPECT_FLOAT_EQ(r.free->steer_angle, 0.0f);
}

// The motor fades over the last governor band below each top speed, and the wheels take the
// steering at steer_speed, up to a lock that narrows toward the top speed.
TEST(VehicleController, FadesTheMotorAtTopSpeedAndNarrowsTheLock) {
    Rig r;
    VehicleController& c = *r.controller;
    c.max_motor_torque = 1000.0f;
    c.max_forward_speed = 7.0f;
    c.max_reverse_speed = 3.0f;
    c.governor_band = 1.0f;
    r.step(1.0f, 0.0f, 6.5f);
    EXPECT_NEAR(r.drive->motor_torque, 500.0f, 1.0f);
    r.step(1.0f, 0.0f, 7.2f);
    EXPECT_FLOAT_EQ(r.drive->motor_torque, 0.0f);
    r.step(-1.0f, 0.0f, -2.5f);
    EXPECT_NEAR(r.drive->motor_torque, -500.0f, 1.0f);
    r.step(-1.0f, 0.0f, 5.0f);  // reverse throttle while rolling forward fast: full torque back
    EXPECT_FLOAT_EQ(r.drive->motor_torque, -1000.0f);

    c.max_steer_angle = 35.0f;
    c.high_speed_steer_angle = 15.0f;
    c.steer_speed = 50.0f;
    c.set_inputs(1.0f, 0.0f, 0.0f, 0.0f);
    r.body->set_velocity(Vec3(0.0f));
    r.w.frame(kStep);
    EXPECT_NEAR(r.drive->steer_angle, 1.0f, 1e-4f);  // 50 degrees a second
    for (int i = 0; i < 50; ++i) r.w.frame(kStep);
    EXPECT_NEAR(r.drive->steer_angle, 35.0f, 1e-4f);
    r.body->set_velocity(kForward * 7.0f);
    for (int i = 0; i < 50; ++i) {
        r.body->set_velocity(kForward * 7.0f);
        r.w.frame(kStep);
    }
    EXPECT_NEAR(r.drive->steer_angle, 15.0f, 1e-3f);
}

// On its roof: back on its wheels a reset height above where it was, facing the same way, still.
TEST(VehicleController, ResetPutsTheVehicleUprightAndStill) {
    Rig r;
    r.car->transform().set_position_and_rotation({3.0f, 0.5f, 4.0f}, quat_from_euler({0.0f, 60.0f, 180.0f}));
    r.body->set_velocity({1.0f, 2.0f, 3.0f});
    r.body->set_angular_velocity({1.0f, 0.0f, 0.0f});
    r.w.frame(kStep);
    Vec3 was = r.car->transform().position();
    r.controller->reset_vehicle();
    r.w.frame(kStep);
    const Transform& t = r.car->transform();
    EXPECT_NEAR(glm::length(t.position() - (was + kUp * r.controller->reset_height)), 0.0f, 1e-4f);
    EXPECT_GT(t.up().y, 0.9999f);
    EXPECT_NEAR(t.euler_angles().y, 60.0f, 0.05f);
    EXPECT_LT(glm::length(r.body->velocity()), 1e-4f);
}

}  // namespace
}  // namespace furrow
