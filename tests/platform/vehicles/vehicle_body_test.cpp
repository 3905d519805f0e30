// The drivetrain package's vehicle body controller on the drivetrain pickup the game ships
// (assets/prefabs/pickup_drivetrain.json): pulling away through the gears, braking and reversing
// on the brake pedal, boost and its reserve, air control that works only off the ground, inputs kept
// as given; and the engine's torque over its rev range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/drivetrain.hpp"
#include "platform/vehicles/vehicle_body.hpp"
#include "platform/vehicles/vehicle_scene.hpp"
#include "platform/vehicles/vehicle_touch_input.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

using vehicle_test::on_flat_ground;
using vehicle_test::VehicleScene;

struct Pickup {
    VehicleScene scene;
    GameObject& object;
    VehicleBody& body;
    RigidBody& rb;

    explicit Pickup(const char* at = "[0, 0.05, 0]")
        : scene(on_flat_ground(std::string(R"({"name": "Pickup", "prefab": "pickup_drivetrain", "position": )") + at + "}")),
          object(scene.find("Pickup")),
          body(*object.get_component<VehicleBody>()),
          rb(*object.get_component<RigidBody>()) {
        scene.run(1.0f);
    }
};

TEST(VehicleBody, PullsAwayThroughTheGears) {
    Pickup p;
    p.body.set_accelerate_input(1.0f);
    int gear = p.body.gear(), highest = gear;
    bool in_order = true;
    p.scene.run(15.0f, [&] {
        int g = p.body.gear();
        in_order = in_order && (g == gear || g == gear + 1);
        gear = g;
        highest = std::max(highest, g);
    });
    EXPECT_TRUE(in_order);
    EXPECT_GE(highest, 3);
    EXPECT_GT(p.body.speed(), 15.0f);
    EXPECT_GT(p.body.engine_rpm(), p.body.drivetrain.idle_rpm);
}

// The brake pedal brakes while the pickup rolls forward, then puts it in reverse and backs it
// up; the accelerator then brakes, and at a standstill takes it forward again.
TEST(VehicleBody, TheBrakePedalBrakesThenReverses) {
    Pickup p;
    p.body.set_accelerate_input(1.0f);
    p.scene.run(4.0f);
    ASSERT_GT(p.body.speed(), 5.0f);
    p.body.set_accelerate_input(0.0f);
    p.body.set_brake_input(1.0f);
    bool forward_gear_while_rolling = true;
    p.scene.run(6.0f, [&] {
        if (p.body.speed() > 1.0f) forward_gear_while_rolling = forward_gear_while_rolling && p.body.gear() > 0;
    });
    EXPECT_TRUE(forward_gear_while_rolling);
    EXPECT_EQ(p.body.gear(), -1);
    EXPECT_LT(p.body.speed(), -2.0f);

    p.body.set_brake_input(0.0f);
    p.body.set_accelerate_input(1.0f);
    p.scene.run(4.0f);
    EXPECT_GT(p.body.gear(), 0);
    EXPECT_GT(p.body.speed(), 1.0f);
}

TEST(VehicleBody, BoostPushesWhileItsReserveLasts) {
    Pickup plain, boosted;
    for (Pickup* p : {&plain, &boosted}) p->body.set_accelerate_input(1.0f);
    boosted.body.set_boost_button(true);
    plain.scene.run(3.0f);
    boosted.scene.run(3.0f);
    EXPECT_GT(boosted.body.speed(), plain.body.speed() + 2.0f);
    EXPECT_FLOAT_EQ(boosted.body.boost_left(), 0.0f);  // 2 s of boost, used up
    boosted.body.set_boost_button(false);
    boosted.scene.run(4.0f);
    EXPECT_NEAR(boosted.body.boost_left(), 1.0f, 0.05f);  // refills at a quarter second a second
}

// Yaw and pitch steer the pickup in the air only.
TEST(VehicleBody, YawAndPitchTurnItOnlyInTheAir) {
    Pickup grounded;
    grounded.body.set_yaw_input(1.0f);
    grounded.body.set_pitch_input(1.0f);
    grounded.scene.run(1.0f);
    EXPECT_LT(glm::length(grounded.rb.angular_velocity()), 0.01f);

    Pickup flying("[0, 200, 0]");
    flying.body.set_yaw_input(1.0f);
    flying.scene.run(1.0f);
    // A second of it, less what the angular drag takes.
    EXPECT_GT(flying.rb.angular_velocity().y, 0.8f * flying.body.air_yaw_acceleration);
    EXPECT_LT(flying.rb.angular_velocity().y, flying.body.air_yaw_acceleration);
}

// A steer input of 2 stays 2 on the controller; the wheels still turn only to full lock.
TEST(VehicleBody, KeepsItsInputsAsGivenAndClampsWhereItUsesThem) {
    Pickup p;
    p.body.set_steer_input(2.0f);
    p.scene.run(1.0f);
    EXPECT_FLOAT_EQ(p.body.steer_input, 2.0f);
    EXPECT_NEAR(p.body.steer_angle(), p.body.max_steer_angle, 1e-3f);
}

TEST(VehicleBody, SitsStillOnItsHandbrake) {
    Pickup p;
    p.body.set_handbrake_input(1.0f);
    p.scene.run(1.0f);
    Vec3 rest = p.object.transform().position();
    p.scene.run(5.0f);
    EXPECT_LT(glm::length(p.object.transform().position() - rest), 1e-3f);
}

// About half the peak at idle, the peak at peak_rpm, nothing at the governed maximum.
TEST(Drivetrain, TorqueOverTheRevRange) {
    DrivetrainSettings s;
    EXPECT_FLOAT_EQ(Drivetrain::torque_at(s, s.idle_rpm), 0.5f * s.engine_torque);
    EXPECT_FLOAT_EQ(Drivetrain::torque_at(s, s.peak_rpm), s.engine_torque);
    EXPECT_FLOAT_EQ(Drivetrain::torque_at(s, s.max_rpm), 0.0f);
    EXPECT_FLOAT_EQ(Drivetrain::torque_at(s, s.max_rpm + 500.0f), 0.0f);
    EXPECT_GT(Drivetrain::torque_at(s, 0.5f * (s.peak_rpm + s.max_rpm)), 0.4f * s.engine_torque);
}

// No drive while a gear goes in.
TEST(Drivetrain, ShiftsUpAndDownWithAPause) {
    DrivetrainSettings s;
    Drivetrain d;
    float fast = s.max_rpm * 0.9f / 60.0f * 6.2831853f / (s.gear_ratios[0] * s.final_drive);
    EXPECT_EQ(d.step(s, fast, 1.0f, 0.02f), 0.0f);
    EXPECT_EQ(d.gear(), 2);
    EXPECT_TRUE(d.shifting());
    for (int i = 0; i < 40; ++i) d.step(s, 0.0f, 1.0f, 0.02f);
    EXPECT_EQ(d.gear(), 1);  // slow again: back down
    EXPECT_GT(d.step(s, 0.0f, 1.0f, 0.02f), 0.0f);
    d.select_direction(s, true);
    EXPECT_EQ(d.step(s, 0.0f, 1.0f, 0.02f), 0.0f);
    for (int i = 0; i < 20; ++i) d.step(s, 0.0f, 1.0f, 0.02f);
    EXPECT_LT(d.step(s, 0.0f, 1.0f, 0.02f), 0.0f);  // reverse drives backwards
}

TEST(VehicleTouchInput, ItsButtonsSetItsValuesAndLetGoWhenHidden) {
    World w;
    GameObject* pad = w.create("Pad");
    auto* touch = pad->add_component<VehicleTouchInput>();
    touch->set_accelerate(1.0f);
    touch->set_brake(0.5f);
    touch->set_handbrake(1.0f);
    touch->set_boost(1);
    EXPECT_TRUE(touch->boost);
    pad->set_active(false);
    EXPECT_EQ(touch->accelerate, 0.0f);
    EXPECT_EQ(touch->brake, 0.0f);
    EXPECT_EQ(touch->handbrake, 0.0f);
    EXPECT_FALSE(touch->boost);
}

}  // namespace
}  // namespace furrow
