// The drivetrain machines' driver: pedals from the scene's on-screen input component, steering
// from the stored "steer" (unclamped), tilt into yaw and pitch; without an on-screen component it
// does nothing.

#include <gtest/gtest.h>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/vehicles/vehicle_body.hpp"
#include "platform/vehicles/vehicle_touch_input.hpp"
#include "platform/world.hpp"
#include "vehicles/mobile_input_get.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

class MobileInput : public ::testing::Test {
protected:
    MobileInput() {
        log_set_echo(false);
        log_clear();
        register_game_types();
    }
    /// A machine whose body controller only receives inputs here (it is switched off, so it
    /// neither drives nor changes them), and the driver under test.
    void make(bool with_touch_input) {
        if (with_touch_input) {
            GameObject* hud = w.create("MachineControls");
            touch = hud->add_component<VehicleTouchInput>();
        }
        GameObject* machine = w.create("Buggy");
        body = machine->add_component<VehicleBody>();
        body->set_enabled(false);
        driver = machine->add_component<MobileInputGet>();
    }
    void step() { w.frame(kStep); }

    World w;
    VehicleTouchInput* touch = nullptr;
    VehicleBody* body = nullptr;
    MobileInputGet* driver = nullptr;
};

TEST_F(MobileInput, EveryStepItHandsOnThePedalsTheWheelAndTheTilt) {
    make(true);
    step();
    ASSERT_EQ(driver->vp.get(), body);
    ASSERT_EQ(driver->setter.get(), touch);

    struct Case {
        float accelerate, brake, handbrake;
        bool boost;
        float stored_steer, touch_steer;
        Vec3 tilt;
        float flip;
        float yaw, pitch;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, false, 0.5f, 0.0f, {0.0f, -1.0f, 0.0f}, 1.0f, 0.0f, 0.0f},
        {0.0f, 1.0f, 1.0f, true, -1.0f, 0.0f, {0.3f, -0.9f, 0.4f}, 1.0f, 0.3f, -0.4f},
        // The on-screen component's own steering is not used; tilt scales by flipFactor.
        {0.5f, 0.25f, 0.0f, false, 0.0f, -1.0f, {-0.2f, -0.9f, -0.5f}, 2.0f, -0.4f, 1.0f},
        // A "steer" out of range reaches the machine as it is.
        {0.0f, 0.0f, 0.0f, false, 2.0f, 0.0f, {0.0f, -1.0f, 0.0f}, 1.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.0f, false, -3.5f, 0.0f, {0.0f, -1.0f, 0.0f}, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        touch->accelerate = c.accelerate;
        touch->brake = c.brake;
        touch->handbrake = c.handbrake;
        touch->boost = c.boost;
        touch->steer = c.touch_steer;
        w.prefs().set_float(kSteer, c.stored_steer);
        w.input().set_tilt(c.tilt);
        driver->flipFactor = c.flip;
        step();
        EXPECT_EQ(body->accelerate_input, c.accelerate);
        EXPECT_EQ(body->brake_input, c.brake);
        EXPECT_EQ(body->handbrake_input, c.handbrake);
        EXPECT_EQ(body->boost_button, c.boost);
        EXPECT_EQ(body->steer_input, c.stored_steer) << "steer " << c.stored_steer;
        EXPECT_NEAR(body->yaw_input, c.yaw, 1e-6f);
        EXPECT_NEAR(body->pitch_input, c.pitch, 1e-6f);
    }
}

TEST_F(MobileInput, TheTiltOfThePreviousStepAndItsChangeAreKept) {
    make(true);
    w.input().set_tilt({0.1f, -1.0f, 0.2f});
    step();
    w.input().set_tilt({0.4f, -0.8f, -0.1f});
    step();
    EXPECT_EQ(driver->accelerationPrev, Vec3(0.4f, -0.8f, -0.1f));
    EXPECT_NEAR(driver->accelerationDelta.x, 0.3f, 1e-6f);
    EXPECT_NEAR(driver->accelerationDelta.y, 0.2f, 1e-6f);
    EXPECT_NEAR(driver->accelerationDelta.z, -0.3f, 1e-6f);
}

TEST_F(MobileInput, WithoutAnOnScreenInputComponentItDoesNothing) {
    make(false);
    body->steer_input = 0.7f;
    body->accelerate_input = 0.3f;
    w.prefs().set_float(kSteer, -1.0f);
    w.input().set_tilt({0.5f, -0.5f, 0.5f});
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(body->steer_input, 0.7f);
    EXPECT_EQ(body->accelerate_input, 0.3f);
    EXPECT_EQ(body->yaw_input, 0.0f);
    EXPECT_EQ(driver->accelerationPrev, Vec3(0.0f));
    for (const LogLine& line : log_lines()) EXPECT_NE(line.level, LogLevel::error) << line.text;
}

TEST_F(MobileInput, TheComponentIsLookedUpOnceBeforeTheFirstFrame) {
    make(false);
    step();
    // One that appears later is not seen.
    w.create("LateControls")->add_component<VehicleTouchInput>()->accelerate = 1.0f;
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(body->accelerate_input, 0.0f);
    EXPECT_EQ(driver->setter.get(), nullptr);
}

}  // namespace
}  // namespace furrow
