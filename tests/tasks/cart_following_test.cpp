// Taking up the cart: the horse standing in the cart trigger puts the cart at the hitch, starts
// its following and its wheels; from then on the cart keeps its distance, position only.

#include <gtest/gtest.h>

#include "tasks/cart_following.hpp"
#include "tasks/cart_yard.hpp"
#include "vehicles/wheel_visuals.hpp"

namespace furrow {
namespace {

void expect_near(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(CartFollowing, TheHorseTakesUpTheCartAndItFollows) {
    CartYard y(2);
    GameObject& cart = y.object("cartL2");
    CartFollowtoPlayer& follow = *cart.get_component<CartFollowtoPlayer>();
    Quat turned = cart.transform().rotation();
    y.move("Player", kCartTrigger);  // not the horse: nothing happens
    EXPECT_FALSE(follow.enabled());
    y.move("Player", kAway);

    y.move("Horse", kCartTrigger);
    EXPECT_TRUE(follow.enabled());
    for (const char* wheel : {"cartL2/WheelL", "cartL2/WheelR"})
        EXPECT_TRUE(y.object(wheel).get_component<WheelRotate>()->enabled()) << wheel;
    Vec3 hitch = y.object("Horse/CartParent").transform().position();
    expect_near(cart.transform().position(), hitch);
    expect_near(follow.offset, {0, 0, -3});  // taken at the hitch, which sits 3 m behind

    // Off the trigger the cart keeps following at the same offset, its rotation untouched.
    y.move("Horse", {30, 1, 30});
    expect_near(cart.transform().position(), Vec3{30, 1, 27});
    y.move("Horse", {31, 2, 30});
    expect_near(cart.transform().position(), Vec3{31, 2, 27});
    EXPECT_NEAR(glm::dot(cart.transform().rotation(), turned), 1.0f, 1e-5f);
}

// Wheels that turn with the horse's own (wheelrotate) start with the cart taken up too; an object
// tagged "wheel" without any wheel behaviour is the scene's error, named.
TEST(CartFollowing, TakingUpTheCartStartsEitherWheelBehaviour) {
    CartYard y(2);
    GameObject* axle = y.w.create("Axle", &y.object("cartL2").transform());
    axle->set_tag("wheel");
    auto* by_speed = axle->add_component<wheelrotate>();
    by_speed->set_enabled(false);
    y.move("Horse", kCartTrigger);
    EXPECT_TRUE(by_speed->enabled());
    EXPECT_TRUE(y.object("cartL2/WheelL").get_component<WheelRotate>()->enabled());

    y.move("Horse", kAway);
    y.w.create("Bare", &y.object("cartL2").transform())->set_tag("wheel");
    log_clear();
    y.move("Horse", kCartTrigger);
    EXPECT_TRUE(log_contains("'Bare' has no WheelRotate or wheelrotate"));
}

TEST(CartFollowing, AMissingCartEndsTheStepAndTheNextTriesAgain) {
    CartYard y(2);
    y.object("cartL2").set_active(false);
    y.move("Horse", kCartTrigger);
    EXPECT_TRUE(log_contains("cartL2"));
    y.object("cartL2").set_active(true);
    y.steps(1);
    EXPECT_TRUE(y.object("cartL2").get_component<CartFollowtoPlayer>()->enabled());
}

}  // namespace
}  // namespace furrow
