// The control channel end to end: the on-screen handlers write the stored floats, and the
// wheel-collider machine's standard input turns them into throttle, brake, steer and handbrake at
// the next physics step, by the machine's signed forward speed.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/type_registry.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_standard_input.hpp"
#include "platform/world.hpp"
#include "vehicles/control_setting.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

class ControlChannel : public ::testing::Test {
protected:
    ControlChannel() {
        log_set_echo(false);
        register_game_types();
        controls = w.create("DrivingHUD")->add_component<ControlSetting>();
        // A machine floating in space, so its speed is whatever the case gives it.
        machine = w.create("Tractor");
        body = machine->add_component<RigidBody>();
        body->use_gravity = false;
        body->mass = 2000.0f;
        vehicle = machine->add_component<VehicleController>();
        machine->add_component<VehicleStandardInput>();
        w.frame(kStep);
    }
    void press(const std::vector<const char*>& handlers) {
        for (const char* h : handlers) ASSERT_TRUE(call_method(*controls, h)) << h;
    }
    /// Moves the machine at `forward` m/s along its own forward axis (facing `heading`), then
    /// runs one physics step.
    void roll(float forward, float heading = 0.0f) {
        machine->transform().set_euler_angles({0.0f, heading, 0.0f});
        body->set_velocity(machine->transform().forward() * forward);
        w.frame(kStep);
    }

    World w;
    ControlSetting* controls = nullptr;
    GameObject* machine = nullptr;
    RigidBody* body = nullptr;
    VehicleController* vehicle = nullptr;
};

TEST_F(ControlChannel, PedalsBecomeThrottleAndBrakeBySignedSpeed) {
    struct Case {
        const char* what;
        std::vector<const char*> events;
        float speed;
        float throttle, brake;
    };
    const Case cases[] = {
        {"accelerator, rolling forward", {"Race_D"}, 5.0f, 1.0f, 0.0f},
        {"accelerator, standing", {"Race_D"}, 0.0f, 1.0f, 0.0f},
        {"accelerator, creeping back", {"Race_D"}, -0.09f, 1.0f, 0.0f},
        {"accelerator, rolling back: full brake, no throttle", {"Race_D"}, -3.0f, 0.0f, 1.0f},
        {"reverse, rolling forward: full brake, no throttle", {"Reverse_D"}, 5.0f, 0.0f, 1.0f},
        {"reverse, just above 0.1 m/s forward", {"Reverse_D"}, 0.11f, 0.0f, 1.0f},
        {"reverse, nearly stopped: drives backwards", {"Reverse_D"}, 0.09f, -1.0f, 0.0f},
        {"reverse, rolling back", {"Reverse_D"}, -2.0f, -1.0f, 0.0f},
        {"released, rolling", {"Race_D", "Race_U"}, 5.0f, 0.0f, 0.0f},
        {"released, rolling back", {"Reverse_D", "Reverse_U"}, -2.0f, 0.0f, 0.0f},
        // The last event wins: a release zeroes the pedal while the other pedal is still held.
        {"accelerator let go while reverse is held", {"Race_D", "Reverse_D", "Race_U"}, 0.0f, 0.0f, 0.0f},
        {"reverse pressed over the accelerator", {"Race_D", "Reverse_D"}, 0.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        w.prefs().clear();
        press(c.events);
        roll(c.speed);
        EXPECT_EQ(vehicle->throttle_input, c.throttle) << c.what;
        EXPECT_EQ(vehicle->brake_input, c.brake) << c.what;
    }
}

TEST_F(ControlChannel, TheSpeedIsAlongTheMachinesOwnForwardAxis) {
    press({"Reverse_D"});
    // Facing backwards and moving forward in its own axes.
    roll(4.0f, 180.0f);
    EXPECT_EQ(vehicle->throttle_input, 0.0f);
    EXPECT_EQ(vehicle->brake_input, 1.0f);
    // The same world velocity while facing forward is backwards for it.
    machine->transform().set_euler_angles({0.0f, 0.0f, 0.0f});
    body->set_velocity({0.0f, 0.0f, 4.0f});
    w.frame(kStep);
    EXPECT_EQ(vehicle->throttle_input, 0.0f) << "brakes before reversing";
    machine->transform().set_euler_angles({0.0f, 180.0f, 0.0f});
    body->set_velocity({0.0f, 0.0f, 4.0f});
    w.frame(kStep);
    EXPECT_EQ(vehicle->throttle_input, -1.0f) << "already rolling backwards: reverse drives";
}

TEST_F(ControlChannel, SteerButtonsAndHandbrakeAreClampedOnTheWay) {
    struct Case {
        const char* what;
        std::vector<const char*> events;
        float move, brake;  // written straight into the store when not NaN
        float steer, handbrake;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"left", {"LeftDown"}, none, none, -1.0f, 0.0f},
        {"right over left", {"LeftDown", "RightDown"}, none, none, 1.0f, 0.0f},
        {"left let go while right is held", {"LeftDown", "RightDown", "LeftUp"}, none, none, 0.0f, 0.0f},
        {"handbrake", {"HB_D"}, none, none, 0.0f, 1.0f},
        {"handbrake let go", {"HB_D", "HB_U"}, none, none, 0.0f, 0.0f},
        {"a move of 2 is full right", {}, 2.0f, none, 1.0f, 0.0f},
        {"a move of -7 is full left", {}, -7.0f, none, -1.0f, 0.0f},
        {"a brake of 3 is full handbrake", {}, none, 3.0f, 0.0f, 1.0f},
        {"a brake of -1 is none", {}, none, -1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        w.prefs().clear();
        press(c.events);
        if (c.move == c.move) w.prefs().set_float(kMove, c.move);
        if (c.brake == c.brake) w.prefs().set_float(kBrake, c.brake);
        roll(0.0f);
        EXPECT_EQ(vehicle->steer_input, c.steer) << c.what;
        EXPECT_EQ(vehicle->handbrake_input, c.handbrake) << c.what;
    }
}

TEST_F(ControlChannel, APressIsSeenByTheNextPhysicsStepAndStaysUntilReleased) {
    press({"Race_D"});
    EXPECT_EQ(vehicle->throttle_input, 0.0f) << "nothing before a step";
    roll(0.0f);
    EXPECT_EQ(vehicle->throttle_input, 1.0f);
    for (int i = 0; i < 10; ++i) w.frame(kStep);
    EXPECT_EQ(w.prefs().get_float(kRace), 1.0f) << "a held pedal stays in force";
}

}  // namespace
}  // namespace furrow
