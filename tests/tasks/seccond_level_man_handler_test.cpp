// Sowing on foot: the model swap on entering and leaving the "field" volume, the panel shown,
// progress per physics step only while the joystick is pushed (even standing still), and the
// diagnostic trigger HulllStart beside it.

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "tasks/field_scene.hpp"

namespace furrow {
namespace {

class SeccondLevelManHandlerTest : public ::testing::Test, public FieldScene {
protected:
    RigidBody& farmer() { return *object("Farmer").get_component<RigidBody>(); }
};

TEST_F(SeccondLevelManHandlerTest, SowerStandsInOnTheFieldAndProgressFollowsTheJoystick) {
    load("Sowing");
    Vec3 walker_at = object("Farmer/Walker").transform().position();
    w.input().set_axis("Horizontal", 1.0f);
    farmer().set_velocity({4, 0, 0});
    steps(10);  // -4 → -3.2: not yet on the plot
    EXPECT_FLOAT_EQ(progress(), 0.0f);
    EXPECT_FALSE(shown("Panel"));
    w.input().set_axis("Horizontal", 0.0f);
    while (!shown("Farmer/Sower") && w.time().time < 3.0) steps(1);
    ASSERT_TRUE(shown("Farmer/Sower"));
    EXPECT_FALSE(shown("Farmer/Walker"));
    EXPECT_TRUE(shown("Panel"));
    Vec3 walker_now = object("Farmer/Walker").transform().position();
    Vec3 sower = object("Farmer/Sower").transform().position();
    EXPECT_NEAR(sower.x, walker_now.x, 1e-4);
    EXPECT_NEAR(sower.z, walker_now.z, 1e-4);
    EXPECT_NEAR(object("Farmer/Sower").transform().euler_angles().y, 30.0f, 1e-3);
    EXPECT_GT(walker_now.x, walker_at.x);

    farmer().set_velocity({0, 0, 0});  // against a wall: pushing, not moving
    steps(5);
    EXPECT_FLOAT_EQ(progress(), 0.0f);
    w.input().set_axis("Vertical", -0.5f);
    steps(10);
    EXPECT_NEAR(progress(), 10 * 0.05f, 1e-5);
    w.input().set_axis("Vertical", 0.0f);
    steps(5);
    EXPECT_NEAR(progress(), 10 * 0.05f, 1e-5);

    farmer().set_velocity({8, 0, 0});
    steps(60);  // off the far side
    EXPECT_TRUE(shown("Farmer/Walker"));
    EXPECT_FALSE(shown("Farmer/Sower"));
    EXPECT_TRUE(shown("Panel"));
}

TEST_F(SeccondLevelManHandlerTest, HulllStartLogsOnlyForThePlayer) {
    load("Sowing");
    log_clear();
    farmer().set_velocity({-8, 0, 0});
    steps(30);  // through the gate and out: -4 → -8.8
    EXPECT_FALSE(log_contains("exitsdvfdsfgsdf"));
    object("Farmer").set_tag("Player");
    farmer().set_velocity({8, 0, 0});
    steps(30);  // back through it
    EXPECT_TRUE(log_contains("exitsdvfdsfgsdf"));
}

}  // namespace
}  // namespace furrow
