// The on-screen steering wheel on a tiny canvas: the finger's angle around the centre turns it,
// clamped at full lock; the normalised angle is what the game stores as "steer"; let go, it comes
// back to 0 in about 0.27 s from full lock.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/input_packages/steering_wheel.hpp"
#include "platform/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// What the game's extension does with the wheel: store the normalised angle at every turn.
class SteerStoringWheel : public SteeringWheel {
    FURROW_TYPE(SteerStoringWheel)

public:
    // Counts the calls, so a test can tell that a drag turned nothing even where the angle looks
    // the same.
    int turns = 0;

protected:
    void wheel_turned() override {
        ++turns;
        prefs().set_float("steer", normalized());
    }
};

// Points are fractions of the wheel's rectangle with y going up, so the centre is (0.5, 0.5).
const Vec2 kTop{0.5f, 1.0f}, kRight{1.0f, 0.5f}, kBottom{0.5f, 0.0f}, kLeft{0.0f, 0.5f};

class Wheel : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        world_.reset();
        world_ = std::make_unique<World>();
        GameObject* canvas = world_->create("Canvas");
        canvas->add_component<Canvas>();
        object_ = world_->create("SteeringWheel", &canvas->transform());
        object_->add_component<Rect>()->size = {300.0f, 300.0f};
        image_ = world_->create("WheelImage", &object_->transform());
        wheel_ = object_->add_component<SteerStoringWheel>();
        wheel_->wheel_image = image_;
        frames(1);
    }
    // Lets go of a finger that a test left on the wheel while the object still exists.
    void TearDown() override { ui_release(*object_); }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world_->frame(dt);
    }
    void drag_through(const std::vector<Vec2>& points, int pointer = 0) {
        // An empty string means the drag was accepted. A failed ASSERT here leaves only this
        // helper, and the test that called it goes on.
        for (const Vec2& p : points) ASSERT_EQ(ui_drag(*object_, p.x, p.y, pointer), "");
    }
    // The fallback lies far outside the -1 to 1 range, so a missing value cannot pass for a
    // steering position.
    float steer() { return prefs().get_float("steer", -99.0f); }

    std::unique_ptr<World> world_;
    GameObject* object_ = nullptr;
    GameObject* image_ = nullptr;
    SteerStoringWheel* wheel_ = nullptr;
};

TEST_F(Wheel, TheFingerAngleTurnsItUpToFullLock) {
    const Vec2 top_right{0.5f + 0.5f * std::sqrt(0.5f), 0.5f + 0.5f * std::sqrt(0.5f)};
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float angle;
    };
    // The first point takes hold and later ones add the angle between neighbours, clamped as they
    // go. Back from full lock: 90, then 180 held at 120, then 90 back gives 30, not 90. The centre
    // has no angle, so the point after it is measured from the one before it.
    const Case cases[] = {
        {"a quarter clockwise", {kTop, kRight}, 90.0f},
        {"a quarter anticlockwise", {kTop, kLeft}, -90.0f},
        {"an eighth", {kTop, top_right}, 45.0f},
        {"half a turn clockwise holds at full lock", {kTop, kRight, kBottom}, 120.0f},
        {"half a turn anticlockwise", {kTop, kLeft, kBottom}, -120.0f},
        {"past the bottom still clockwise", {kRight, kBottom, kLeft, kTop}, 120.0f},
        {"back from full lock counts from the lock", {kTop, kRight, kBottom, kRight}, 30.0f},
        {"back up onto the vertical line", {kRight, kTop}, -90.0f},
        {"the first point only takes hold", {kRight}, 0.0f},
        {"a point at the centre turns nothing", {kTop, {0.5f, 0.5f}, kRight}, 90.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        drag_through(c.points);
        EXPECT_NEAR(wheel_->angle(), c.angle, 1e-3f) << c.what;
        EXPECT_NEAR(wheel_->normalized(), c.angle / 120.0f, 1e-5f) << c.what;
        EXPECT_NEAR(steer(), c.angle / 120.0f, 1e-5f) << c.what << ": the extension stores it";
        // The sign flips because the wheel counts clockwise as positive, while a positive turn
        // about z goes anticlockwise.
        EXPECT_LT(quat_angle(image_->transform().local_rotation(), quat_from_euler({0.0f, 0.0f, -c.angle})), 0.01f)
            << c.what << ": the picture turns with it";
        ui_release(*object_);
    }
}

TEST_F(Wheel, FullLockIsExactlyOne) {
    drag_through({kTop, kRight, kBottom, kLeft});
    // Exact, not near: the clamp yields 120 itself, and the stored value must then be 1 with no
    // rounding left over.
    EXPECT_EQ(wheel_->angle(), 120.0f);
    EXPECT_EQ(steer(), 1.0f);
    ui_release(*object_);
    SetUp();
    drag_through({kTop, kLeft, kBottom, kRight});
    EXPECT_EQ(steer(), -1.0f);
}

TEST_F(Wheel, LetGoItReturnsFromFullLockInAboutAQuarterSecond) {
    struct Case {
        float dt;
    };
    const Case cases[] = {{1.0f / 60.0f}, {1.0f / 30.0f}, {0.02f}};
    for (const Case& c : cases) {
        SetUp();
        frames(100, c.dt);  // the smoothed frame time settles on dt
        drag_through({kTop, kRight, kBottom});
        ASSERT_EQ(wheel_->angle(), 120.0f);
        ASSERT_EQ(ui_release(*object_), "");
        EXPECT_TRUE(wheel_->returning());
        // At 1/60 s a step is 7.5 degrees, so the angle is already 112.5 when the release returns.
        EXPECT_NEAR(wheel_->angle(), 120.0f - 450.0f * c.dt, 1e-3f) << "the first step comes with the release";
        // The axis drops to 0 with the release, though the wheel itself is still on its way back.
        EXPECT_EQ(wheel_->axis_value(), 0.0f);
        // 450 degrees a second: back in 120/450 s ≈ 0.27 s, counting the release's own step (a
        // float remainder may take one more frame).
        int frames_back = 0;
        float last = wheel_->angle();
        // The limit keeps a wheel that does not get back from hanging the test; the check on the
        // stored value then fails instead.
        while (wheel_->angle() != 0.0f && frames_back < 100) {
            frames(1, c.dt);
            ++frames_back;
            EXPECT_LT(wheel_->angle(), last);
            last = wheel_->angle();
        }
        EXPECT_EQ(steer(), 0.0f);
        // The 1 is the release's own step. At 0.02 s a step is 9 degrees, so 120 takes 14 steps or
        // 0.28 s, which is why the upper bound leaves room for part of a step.
        float seconds = (frames_back + 1) * c.dt;
        EXPECT_GE(seconds, 120.0f / 450.0f - 1e-4f) << c.dt;
        EXPECT_LE(seconds, 120.0f / 450.0f + 2.0f * c.dt) << c.dt;
        // The returning flag is given one more frame to drop after the angle reaches 0.
        frames(1, c.dt);
        EXPECT_FALSE(wheel_->returning());
        EXPECT_EQ(wheel_->angle(), 0.0f);
    }
}

TEST_F(Wheel, TakingHoldAgainStopsTheReturn) {
    drag_through({kTop, kLeft});
    ui_release(*object_);
    // The release and three frames take back about 30 of the 90 degrees, so the wheel is caught
    // mid-way.
    frames(3);
    float caught = wheel_->angle();
    ASSERT_LT(caught, 0.0f);
    ASSERT_EQ(ui_press(*object_), "");  // at the centre: holds, turns nothing
    EXPECT_FALSE(wheel_->returning());
    // Half a second would be ample for the return to finish, so an unchanged angle shows that the
    // hold stopped it.
    frames(30);
    EXPECT_EQ(wheel_->angle(), caught);
    drag_through({kTop, kRight});
    // Counted from where the wheel was caught, not from 0.
    EXPECT_NEAR(wheel_->angle(), caught + 90.0f, 1e-3f);
}

TEST_F(Wheel, OneFingerSteers) {
    drag_through({kTop, kRight}, 0);
    // The second finger's drag is accepted but turns nothing while the first one holds the wheel.
    drag_through({kTop, kLeft}, 1);
    EXPECT_NEAR(wheel_->angle(), 90.0f, 1e-3f);
    ui_release(*object_, 1);
    EXPECT_TRUE(wheel_->held());
    EXPECT_EQ(wheel_->touch_id(), 0);
    ui_release(*object_, 0);
    EXPECT_FALSE(wheel_->held());
    EXPECT_EQ(wheel_->touch_id(), -1);
}

TEST_F(Wheel, TheAxisAndItsSwitch) {
    wheel_->axis = "Steering";
    wheel_->sensitivity = 0.5f;
    drag_through({kTop, kRight});
    // 90 of 120 degrees is 0.75, times the sensitivity of 0.5.
    EXPECT_NEAR(world_->input().axis("Steering"), 0.375f, 1e-5f);
    ui_release(*object_);
    EXPECT_EQ(world_->input().axis("Steering"), 0.0f);
    // Lets the wheel get back to 0 first, so that the angle checked below can only come from the
    // drag with the axis off.
    frames(30);
    ASSERT_EQ(wheel_->angle(), 0.0f);

    wheel_->horizontal_axis_enabled = false;
    int turns = wheel_->turns;
    drag_through({kTop, kRight});
    EXPECT_EQ(wheel_->angle(), 0.0f);
    EXPECT_FALSE(wheel_->held());
    EXPECT_EQ(wheel_->turns, turns);
}

TEST_F(Wheel, HiddenWhileHeldItLetsGoAndKeepsItsAngle) {
    drag_through({kTop, kRight});
    object_->set_active(false);
    EXPECT_FALSE(wheel_->held());
    object_->set_active(true);
    // Hiding lets go without starting the return, so the angle is kept as it was.
    EXPECT_NEAR(wheel_->angle(), 90.0f, 1e-3f);
    drag_through({kRight, kBottom});  // the press went unseen: the first drag takes hold
    EXPECT_TRUE(wheel_->held());
    // The kept 90 plus another quarter would be 180, held at 120.
    EXPECT_NEAR(wheel_->angle(), 120.0f, 1e-3f);
}

TEST_F(Wheel, AWideRectangleKeepsTheAnglesRound) {
    // Angles are taken in pixels: 100 across and 50 up is 63.43 degrees from the vertical, where
    // the bare fractions would give 45.
    object_->get_component<Rect>()->size = {200.0f, 100.0f};
    drag_through({kTop, {1.0f, 1.0f}});  // (100, 50) from the centre in pixels
    EXPECT_NEAR(wheel_->angle(), 63.4349f, 1e-3f);
}

}  // namespace
}  // namespace furrow
