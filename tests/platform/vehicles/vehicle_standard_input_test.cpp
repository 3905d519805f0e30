// The standard input of the wheel-collider package as the game changed it: the stored controls
// ("race", "move", "brake") turned into the controller's steer, throttle, brake and handbrake at
// the vehicle's signed speed, with clamping; the desktop's axes instead when the keyboard drives
// them; Ctrl for reverse without continuous forward and reverse; the reset key; and the whole
// drive-brake-reverse flow on the tractor.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/log.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_scene.hpp"
#include "platform/vehicles/vehicle_standard_input.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

using vehicle_test::kStep;

// A controller on a body that glides at a set speed (no gravity, no wheels), read back after
// one physics step.
struct Glider {
    World w;
    GameObject* car;
    RigidBody* body;
    VehicleController* controller;
    VehicleStandardInput* input;

    Glider() {
        log_set_echo(false);
        car = w.create("Car");
        body = car->add_component<RigidBody>();
        body->use_gravity = false;
        controller = car->add_component<VehicleController>();
        input = car->add_component<VehicleStandardInput>();
        w.frame(kStep);
    }
    void step_at(float speed) {
        body->set_velocity(kForward * speed);
        w.frame(kStep);
    }
    void store(float race, float move, float brake) {
        w.prefs().set_float("race", race);
        w.prefs().set_float("move", move);
        w.prefs().set_float("brake", brake);
    }
};

struct PedalCase {
    const char* name;
    float race;
    float speed;  // signed forward speed, m/s
    float throttle, brake;
};

void PrintTo(const PedalCase& c, std::ostream* os) { *os << c.name; }

class StoredPedal : public testing::TestWithParam<PedalCase> {};

TEST_P(StoredPedal, BecomesThrottleAndBrakeAtTheSignedSpeed) {
    const PedalCase& p = GetParam();
    Glider g;
    g.store(p.race, 0.0f, 0.0f);
    g.step_at(p.speed);
    EXPECT_FLOAT_EQ(g.controller->throttle_input, p.throttle);
    EXPECT_FLOAT_EQ(g.controller->brake_input, p.brake);
}

INSTANTIATE_TEST_SUITE_P(
    Continuous, StoredPedal,
    testing::Values(PedalCase{"forward_from_rest", 1, 0, 1, 0}, PedalCase{"forward_rolling", 1, 5, 1, 0},
                    PedalCase{"forward_while_rolling_back_brakes", 1, -0.5f, 0, 1},
                    PedalCase{"forward_nearly_stopped_backwards_drives", 1, -0.05f, 1, 0},
                    PedalCase{"reverse_while_rolling_forward_brakes", -1, 5, 0, 1},
                    PedalCase{"reverse_just_above_the_limit_brakes", -1, 0.15f, 0, 1},
                    PedalCase{"reverse_at_the_limit_drives_back", -1, 0.1f, -1, 0},
                    PedalCase{"reverse_rolling_back", -1, -2, -1, 0}, PedalCase{"released_rolling", 0, 3, 0, 0},
                    PedalCase{"released_rolling_back", 0, -3, 0, 0}, PedalCase{"barely_pressed", 0.05f, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClampCase {
    const char* name;
    float race, move, brake;
    float steer, throttle, handbrake;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class StoredControlRange : public testing::TestWithParam<ClampCase> {};

// "move" 2 reaches the vehicle as 1; the pedal and the handbrake are kept to 0..1 each way.
TEST_P(StoredControlRange, IsClampedOnTheWayIn) {
    const ClampCase& p = GetParam();
    Glider g;
    g.store(p.race, p.move, p.brake);
    g.step_at(0.0f);
    EXPECT_FLOAT_EQ(g.controller->steer_input, p.steer);
    EXPECT_FLOAT_EQ(g.controller->throttle_input, p.throttle);
    EXPECT_FLOAT_EQ(g.controller->handbrake_input, p.handbrake);
}

INSTANTIATE_TEST_SUITE_P(Ranges, StoredControlRange,
                         testing::Values(ClampCase{"in_range", 1, 0.3f, 1, 0.3f, 1, 1},
                                         ClampCase{"move_too_far_right", 0, 2, 0, 1, 0, 0},
                                         ClampCase{"move_too_far_left", 0, -3, 0, -1, 0, 0},
                                         ClampCase{"race_too_far", 5, 0, 0, 0, 1, 0},
                                         ClampCase{"race_too_far_back", -4, 0, 0, 0, -1, 0},
                                         ClampCase{"brake_too_far", 0, 0, 2, 0, 0, 1},
                                         ClampCase{"brake_negative", 0, 0, -1, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyboardAxes {
    KeyboardAxes() { set_vehicle_keyboard_axes(true); }
    ~KeyboardAxes() { set_vehicle_keyboard_axes(false); }
};

// With the keyboard driving the axes the stored controls are ignored; the axis names are fields.
TEST(VehicleStandardInput, ReadsTheDesktopAxesWhenTheKeyboardDrivesThem) {
    Glider g;
    KeyboardAxes on;
    g.store(1.0f, -1.0f, 0.0f);
    g.w.input().set_axis("Horizontal", 0.5f);
    g.w.input().set_axis("Vertical", -1.0f);
    g.w.input().set_axis("Jump", 2.0f);
    g.step_at(0.0f);
    EXPECT_FLOAT_EQ(g.controller->steer_input, 0.5f);
    EXPECT_FLOAT_EQ(g.controller->throttle_input, -1.0f);
    EXPECT_FLOAT_EQ(g.controller->handbrake_input, 1.0f);

    g.input->steer_axis = "Wheel";
    g.w.input().set_axis("Wheel", -0.25f);
    g.step_at(0.0f);
    EXPECT_FLOAT_EQ(g.controller->steer_input, -0.25f);
}

// Without continuous forward and reverse the reverse pedal brakes, and drives backwards only
// while Ctrl is held.
TEST(VehicleStandardInput, CtrlTurnsReverseIntoThrottleWithoutContinuousReverse) {
    Glider g;
    g.input->continuous_forward_and_reverse = false;
    g.store(-1.0f, 0.0f, 0.0f);
    g.step_at(0.0f);
    EXPECT_FLOAT_EQ(g.controller->throttle_input, 0.0f);
    EXPECT_FLOAT_EQ(g.controller->brake_input, 1.0f);
    g.w.input().key_event("Left Ctrl", true);
    g.step_at(0.0f);
    EXPECT_FLOAT_EQ(g.controller->throttle_input, -1.0f);
    EXPECT_FLOAT_EQ(g.controller->brake_input, 0.0f);
    g.store(1.0f, 0.0f, 0.0f);
    g.step_at(5.0f);
    EXPECT_FLOAT_EQ(g.controller->throttle_input, 0.0f);  // forward does nothing while Ctrl is held
}

// One press resets once, even in a frame with several physics steps, and a held key does not
// reset again.
TEST(VehicleStandardInput, TheResetKeyResetsTheVehicleOnce) {
    Glider g;
    g.car->transform().set_rotation(quat_from_euler({0.0f, 90.0f, 170.0f}));
    g.w.frame(kStep);
    g.w.input().key_event("Return", true);  // the menus' key, never the reset
    g.w.frame(kStep);
    EXPECT_LT(g.car->transform().up().y, -0.9f);
    g.w.input().key_event("Return", false);
    g.w.input().key_event("R", true);
    g.w.frame(3.0f * kStep);
    EXPECT_NEAR(g.car->transform().position().y, 1.0f, 1e-4f);
    EXPECT_GT(g.car->transform().up().y, 0.9999f);
    EXPECT_NEAR(g.car->transform().euler_angles().y, 90.0f, 0.01f);
    g.w.frame(kStep);
    g.w.frame(3.0f * kStep);
    EXPECT_NEAR(g.car->transform().position().y, 1.0f, 1e-4f);
}

TEST(VehicleStandardInput, TakesItsVehicleFromItsObjectAndIdlesWithoutOne) {
    log_set_echo(false);
    World w;
    GameObject* lone = w.create("Lone");
    lone->add_component<VehicleStandardInput>();
    w.prefs().set_float("race", 1.0f);
    log_clear();
    w.frame(kStep);
    EXPECT_TRUE(log_lines().empty());

    GameObject* car = w.create("Car");
    car->set_active(false);
    car->add_component<RigidBody>()->use_gravity = false;
    auto* input = car->add_component<VehicleStandardInput>();
    auto* controller = car->add_component<VehicleController>();
    car->set_active(true);  // enabled after the controller is there
    w.frame(kStep);
    EXPECT_EQ(input->target.get(), controller);
    EXPECT_FLOAT_EQ(controller->throttle_input, 1.0f);
}

// "race" = 1 for 5 s takes the tractor about 20 m; then "race" = -1 first brakes it (no
// throttle, full brake) down through a standstill, and only then drives it backwards.
TEST(VehicleStandardInput, DrivesBrakesAndReversesTheTractor) {
    vehicle_test::VehicleScene scene(vehicle_test::on_flat_ground(R"({"name": "Tractor", "prefab": "tractor"})"));
    auto* controller = scene.find("Tractor").get_component<VehicleController>();
    scene.run(1.0f);
    scene.world().prefs().set_float("race", 1.0f);
    scene.run(5.0f);
    EXPECT_GT(controller->odometer(), 16.0f);
    EXPECT_LT(controller->odometer(), 24.0f);

    scene.world().prefs().set_float("race", -1.0f);
    float previous = controller->speed();
    bool braking_only = true, slowed_steadily = true, reversed = false;
    scene.run(6.0f, [&] {
        float v = controller->speed();
        if (!reversed && controller->throttle_input < 0.0f) {
            reversed = true;
            EXPECT_LE(previous, 0.1f);  // it had (nearly) stopped before reverse came in
        }
        if (!reversed) {
            braking_only = braking_only && controller->throttle_input == 0.0f && controller->brake_input == 1.0f;
            slowed_steadily = slowed_steadily && v <= previous + 1e-3f;
        }
        previous = v;
    });
    EXPECT_TRUE(braking_only);
    EXPECT_TRUE(slowed_steadily);
    EXPECT_TRUE(reversed);
    EXPECT_LT(controller->speed(), -2.5f);
    EXPECT_FLOAT_EQ(controller->brake_input, 0.0f);
}

}  // namespace
}  // namespace furrow
