// The game's steering wheel: "steer" follows the wheel (angle / full lock), holds at exactly ±1
// past full lock, is left alone until the wheel is touched, and comes back to 0 with the wheel in
// about 0.27 s after release. The game's settings (maxSteeringAngle, releasedSpeed × 10) drive
// the package's wheel.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"
#include "vehicles/steering_wheel_extension.hpp"

namespace furrow {
namespace {

const Vec2 kTop{0.5f, 1.0f}, kRight{1.0f, 0.5f}, kBottom{0.5f, 0.0f}, kLeft{0.0f, 0.5f};

class SteerWheel : public ::testing::Test {
protected:
    SteerWheel() : w(FURROW_TEST_FIXTURES "/vehicles_controls") {
        log_set_echo(false);
        register_game_types();
    }
    /// The wheel scene of the fixtures, with the settings its file gives.
    void load(const char* scene = "SteerWheel") {
        w.load_scene(scene);
        frames(2);
        ASSERT_EQ(w.active_scene().name(), scene);
        wheel_object = w.find("Canvas/Wheel");
        wheel = wheel_object->get_component<SteeringWheelExtension>();
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
    void drag_through(const std::vector<Vec2>& points) {
        for (const Vec2& p : points) ASSERT_EQ(ui_drag(*wheel_object, p.x, p.y), "");
    }
    float steer() { return w.prefs().get_float(kSteer, -99.0f); }

    World w;
    GameObject* wheel_object = nullptr;
    SteeringWheelExtension* wheel = nullptr;
};

TEST_F(SteerWheel, SteerIsTheAngleOverFullLockAndHoldsAtExactlyOne) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float steer;
    };
    const Case cases[] = {
        {"a quarter clockwise", {kTop, kRight}, 0.75f},
        {"a quarter anticlockwise", {kTop, kLeft}, -0.75f},
        {"half a turn clockwise, past full lock", {kTop, kRight, kBottom}, 1.0f},
        {"on round past the bottom", {kTop, kRight, kBottom, kLeft}, 1.0f},
        {"half a turn anticlockwise", {kTop, kLeft, kBottom}, -1.0f},
        {"back from full lock", {kTop, kRight, kBottom, kRight}, 0.25f},
    };
    for (const Case& c : cases) {
        load();
        drag_through(c.points);
        EXPECT_NEAR(steer(), c.steer, 1e-5f) << c.what;
        EXPECT_NEAR(wheel->wheelAngle(), c.steer * 120.0f, 1e-3f) << c.what;
        if (std::fabs(c.steer) == 1.0f) {
            EXPECT_EQ(steer(), c.steer) << c.what << ": exactly full lock";
        }
        EXPECT_NEAR(wheel->localEulerAngles().z, -wheel->wheelAngle(), 1e-6f) << c.what;
        ui_release(*wheel_object);
    }
}

TEST_F(SteerWheel, ALeftOverSteerStaysUntilTheWheelIsTouched) {
    w.prefs().set_float(kSteer, 0.6f);
    load();
    frames(30);
    EXPECT_EQ(steer(), 0.6f) << "loading and idling leave the stored value alone";
    ASSERT_EQ(ui_press(*wheel_object), "");
    EXPECT_EQ(steer(), 0.0f) << "the press stores the wheel's own angle";
    ui_release(*wheel_object);
}

TEST_F(SteerWheel, LetGoSteerComesBackWithTheWheel) {
    struct Case {
        const char* scene;
        float released_speed;  // the scene's releasedSpeed
        float lock;            // and maxSteeringAngle
    };
    const Case cases[] = {{"SteerWheel", 45.0f, 120.0f}, {"SteerWheelQuick", 90.0f, 90.0f}};
    for (const Case& c : cases) {
        load(c.scene);
        ASSERT_EQ(wheel->releasedSpeed(), c.released_speed) << c.scene;
        ASSERT_EQ(wheel->maxSteeringAngle(), c.lock) << c.scene;
        frames(100);  // the smoothed frame time settles on 1/60 s
        drag_through({kTop, kRight, kBottom});
        ASSERT_EQ(steer(), 1.0f) << c.scene;
        ASSERT_EQ(wheel->wheelAngle(), c.lock) << c.scene;
        ui_release(*wheel_object);
        int frames_back = 0;
        float last = steer();
        while (steer() != 0.0f && frames_back < 200) {
            frames(1);
            ++frames_back;
            EXPECT_LT(steer(), last) << c.scene << ": every step of the return is stored";
            EXPECT_NEAR(steer(), wheel->wheelAngle() / c.lock, 1e-6f) << c.scene;
            last = steer();
        }
        // releasedSpeed × 10 degrees a second of smoothed frame time, the release's own step
        // counted: from 120 degrees at the defaults, 120 / 450 ≈ 0.27 s.
        float expected = c.lock / (c.released_speed * 10.0f);
        float seconds = (frames_back + 1) / 60.0f;
        EXPECT_GE(seconds, expected - 1e-4f) << c.scene;
        EXPECT_LE(seconds, expected + 2.0f / 60.0f) << c.scene;
        EXPECT_EQ(wheel->wheelAngle(), 0.0f) << c.scene;
    }
}

TEST_F(SteerWheel, TheGameNamesAreTheWheelsOwnSettings) {
    load("SteerWheelQuick");
    // The file sets the game's names; the package's wheel runs on them.
    EXPECT_EQ(wheel->maximum_angle, 90.0f);
    EXPECT_EQ(wheel->release_speed, 900.0f);
    drag_through({kTop, kRight, kBottom});
    EXPECT_EQ(wheel->wheelAngle(), 90.0f);
    EXPECT_NEAR(wheel->wheelPrevAngle(), 180.0f, 1e-3f);
    ui_release(*wheel_object);
}

}  // namespace
}  // namespace furrow
