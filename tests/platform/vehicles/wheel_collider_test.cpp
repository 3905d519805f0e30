// The ray-cast wheel under a plain cart built in the test: resting on its springs with the
// weight shared by the axles' levers and no jitter at the 0.02 s step, holding on slopes with
// brakes on one axle or on rolling resistance, standing on solid ground only (not triggers),
// pushing down what it stands on, rolling with the ground, and staying up when the vehicle's
// behaviours are switched off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/log.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/world.hpp"
#include "platform/vehicles/vehicle_scene.hpp"

namespace furrow {
namespace {

using vehicle_test::kStep;
using vehicle_test::steps_in;

constexpr float kGravity = 9.81f;
constexpr float kSpring = 30000.0f;
constexpr float kTravel = 0.2f;
constexpr float kRadius = 0.35f;
constexpr float kFrontZ = 1.3f, kRearZ = -1.3f;
constexpr float kMountHeight = 0.45f;  // the top of the suspension above the cart's origin

struct Cart {
    GameObject* body = nullptr;
    RigidBody* rb = nullptr;
    std::vector<WheelCollider*> front, rear;
};

// A wheel of the cart's tuning on its own object below the body, at `mount`.
WheelCollider* add_wheel(World& w, GameObject& body, const char* name, const Vec3& mount) {
    GameObject* o = w.create(name, &body.transform());
    o->transform().set_local_position(mount);
    auto* wheel = o->add_component<WheelCollider>();
    wheel->radius = kRadius;
    wheel->suspension_distance = kTravel;
    wheel->suspension_spring = kSpring;
    wheel->suspension_damper = 3000.0f;
    wheel->rolling_resistance = 0.0f;
    return wheel;
}

// A 3.6 m cart on four wheels, its origin on the ground under the middle of the wheelbase.
Cart make_cart(World& w, const Vec3& at, const Quat& rotation = Quat(1, 0, 0, 0), float mass = 1000.0f,
               float com_z = 0.0f) {
    Cart c;
    c.body = w.create("Cart");
    c.body->transform().set_position_and_rotation(at, rotation);
    c.rb = c.body->add_component<RigidBody>();
    c.rb->mass = mass;
    c.rb->angular_drag = 0.3f;
    c.rb->set_center_of_mass({0.0f, 0.5f, com_z});
    auto* box = c.body->add_component<BoxCollider>();
    box->center = {0.0f, 0.7f, 0.0f};
    box->size = {1.6f, 0.4f, 3.6f};
    for (float z : {kFrontZ, kRearZ})
        for (float x : {-0.8f, 0.8f})
            (z > 0 ? c.front : c.rear).push_back(add_wheel(w, *c.body, z > 0 ? "Front" : "Rear", {x, kMountHeight, z}));
    return c;
}

GameObject* flat_ground(World& w) {
    GameObject* g = w.create("Ground");
    g->add_component<TerrainCollider>()->size = {400.0f, 400.0f};
    return g;
}

void run(World& w, float seconds) {
    for (int i = 0; i < steps_in(seconds); ++i) w.frame(kStep);
}

struct RestCase {
    const char* name;
    float mass;
    float com_z;  // centre of mass along the wheelbase
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class WheelRest : public testing::TestWithParam<RestCase> {};

// Each axle carries its lever share of the weight, the springs are in as far as that load asks,
// and over five seconds the cart neither moves nor sinks.
TEST_P(WheelRest, SharesTheWeightByTheLeverAndStaysStill) {
    const RestCase& p = GetParam();
    log_set_echo(false);
    World w;
    flat_ground(w);
    Cart cart = make_cart(w, {0.0f, 0.05f, 0.0f}, Quat(1, 0, 0, 0), p.mass, p.com_z);
    run(w, 2.0f);
    float weight = p.mass * kGravity;
    float front_share = (p.com_z - kRearZ) / (kFrontZ - kRearZ);
    float front_load = weight * front_share / 2.0f, rear_load = weight * (1.0f - front_share) / 2.0f;
    for (WheelCollider* wheel : cart.front) {
        ASSERT_TRUE(wheel->is_grounded());
        EXPECT_NEAR(wheel->ground_hit().force, front_load, 0.01f * weight);
        EXPECT_NEAR(wheel->compression(), front_load / kSpring / kTravel, 0.01f);
    }
    for (WheelCollider* wheel : cart.rear) {
        EXPECT_NEAR(wheel->ground_hit().force, rear_load, 0.01f * weight);
        EXPECT_NEAR(wheel->compression(), rear_load / kSpring / kTravel, 0.01f);
    }

    Vec3 start = cart.body->transform().position();
    float worst_speed = 0.0f, worst_move = 0.0f;
    for (int i = 0; i < steps_in(5.0f); ++i) {
        w.frame(kStep);
        worst_speed = std::max(worst_speed, glm::length(cart.rb->velocity()));
        worst_move = std::max(worst_move, glm::length(cart.body->transform().position() - start));
    }
    EXPECT_LT(worst_speed, 1e-3f);
    EXPECT_LT(worst_move, 1e-3f);
    EXPECT_GT(cart.body->transform().up().y, 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Loads, WheelRest,
                         testing::Values(RestCase{"centred", 1000.0f, 0.0f}, RestCase{"heavy_rear", 1000.0f, -0.5f},
                                         RestCase{"light_front_heavy", 400.0f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    float front_brake, rear_brake;  // newton metres
    float rolling_resistance;
    bool holds;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class WheelSlope : public testing::TestWithParam<SlopeCase> {};

// Brakes on one axle hold the whole cart (the braked wheels take over what the free ones cannot
// hold); rolling resistance alone holds it on a slope gentler than its coefficient; without
// either it rolls down.
TEST_P(WheelSlope, HoldsOrRolls) {
    const SlopeCase& p = GetParam();
    log_set_echo(false);
    World w;
    Quat tilt = quat_from_euler({-p.degrees, 0.0f, 0.0f});
    Vec3 normal = tilt * kUp;
    GameObject* slope = w.create("Slope");
    slope->transform().set_position_and_rotation(-normal * 0.5f, tilt);
    slope->add_component<BoxCollider>()->size = {20.0f, 1.0f, 80.0f};
    Cart cart = make_cart(w, normal * 0.05f, tilt);
    for (WheelCollider* wheel : cart.front) {
        wheel->brake_torque = p.front_brake;
        wheel->rolling_resistance = p.rolling_resistance;
    }
    for (WheelCollider* wheel : cart.rear) {
        wheel->brake_torque = p.rear_brake;
        wheel->rolling_resistance = p.rolling_resistance;
    }
    run(w, 1.0f);
    Vec3 settled = cart.body->transform().position();
    run(w, 5.0f);
    float moved = glm::length(cart.body->transform().position() - settled);
    if (p.holds)
        EXPECT_LT(moved, 0.02f);
    else
        EXPECT_GT(moved, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, WheelSlope,
                         testing::Values(SlopeCase{"free", 10.0f, 0.0f, 0.0f, 0.0f, false},
                                         SlopeCase{"all_braked", 10.0f, 2000.0f, 2000.0f, 0.0f, true},
                                         SlopeCase{"rear_braked", 10.0f, 0.0f, 2000.0f, 0.0f, true},
                                         SlopeCase{"front_braked", 10.0f, 2000.0f, 0.0f, 0.0f, true},
                                         SlopeCase{"brakes_too_weak", 10.0f, 0.0f, 100.0f, 0.0f, false},
                                         SlopeCase{"rolling_resistance_holds", 2.0f, 0.0f, 0.0f, 0.05f, true},
                                         SlopeCase{"rolling_resistance_gives", 5.0f, 0.0f, 0.0f, 0.05f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger volume between the wheels and the ground is not ground: the cart stands as high as
// it does without it.
TEST(WheelCollider, StandsOnSolidGroundNotOnTriggers) {
    log_set_echo(false);
    World w;
    flat_ground(w);
    GameObject* field = w.create("Field");
    field->transform().set_position({0.0f, 0.25f, 0.0f});
    auto* trigger = field->add_component<BoxCollider>();
    trigger->is_trigger = true;
    trigger->size = {10.0f, 0.5f, 10.0f};
    Cart cart = make_cart(w, {0.0f, 0.05f, 0.0f});
    run(w, 2.0f);
    float rest_squeeze = 1000.0f * kGravity / 4.0f / kSpring;
    EXPECT_NEAR(cart.front[0]->compression(), rest_squeeze / kTravel, 0.01f);
    float rest_height = kRadius + kTravel - rest_squeeze - kMountHeight;  // the ground under the tyres
    EXPECT_NEAR(cart.body->transform().position().y, rest_height, 0.005f);
}

// The push goes both ways: a floating platform that nothing else moves sinks under the cart.
TEST(WheelCollider, PushesDownTheBodyItStandsOn) {
    log_set_echo(false);
    World w;
    GameObject* platform = w.create("Platform");
    platform->transform().set_position({0.0f, -0.5f, 0.0f});
    auto* prb = platform->add_component<RigidBody>();
    prb->mass = 5000.0f;
    prb->use_gravity = false;
    prb->set_constraints(freeze_rotation_bits | freeze_position_x_bit | freeze_position_z_bit);
    platform->add_component<BoxCollider>()->size = {10.0f, 1.0f, 10.0f};
    make_cart(w, {0.0f, 0.05f, 0.0f});
    run(w, 1.0f);
    EXPECT_LT(prb->velocity().y, -0.5f);
    EXPECT_LT(platform->transform().position().y, -0.7f);
}

// Coasting, a wheel turns with the ground: rpm = speed / (2π r) × 60, and its model sits on the
// wheel's centre, the radius above the ground.
TEST(WheelCollider, RollsWithTheGround) {
    log_set_echo(false);
    World w;
    flat_ground(w);
    Cart cart = make_cart(w, {0.0f, 0.05f, 0.0f});
    GameObject* model = w.create("Model");
    cart.rear[0]->model = model;
    run(w, 1.0f);
    cart.rb->set_velocity({0.0f, 0.0f, 5.0f});
    run(w, 0.5f);
    float speed = cart.rb->velocity().z;
    EXPECT_GT(speed, 4.5f);
    for (WheelCollider* wheel : cart.rear)
        EXPECT_NEAR(wheel->rpm(), speed / (2.0f * 3.14159265f * kRadius) * 60.0f, 0.02f * wheel->rpm());
    EXPECT_NEAR(model->transform().position().y, kRadius, 0.01f);
    EXPECT_NEAR(glm::length(model->transform().position() - cart.rear[0]->center()), 0.0f, 1e-4f);
}

// The wheels are physics parts: switching every behaviour of the machine off (as getting out
// of it does) leaves it standing on them.
TEST(WheelCollider, HoldsTheBodyUpWithTheVehiclesBehavioursOff) {
    log_set_echo(false);
    World w;
    flat_ground(w);
    Cart cart = make_cart(w, {0.0f, 0.05f, 0.0f});
    cart.body->add_component<VehicleController>();
    run(w, 1.0f);
    float rest = cart.body->transform().position().y;
    for (GameObject* o : {cart.body, &cart.front[0]->game_object(), &cart.front[1]->game_object(),
                          &cart.rear[0]->game_object(), &cart.rear[1]->game_object()})
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !is_physics_part(*b)) b->set_enabled(false);
    run(w, 2.0f);
    EXPECT_NEAR(cart.body->transform().position().y, rest, 0.005f);
}

// On a kinematic body (a machine frozen while its driver is on foot) the wheels push nothing,
// keep their travel, and spin down.
TEST(WheelCollider, IdlesOnAKinematicBody) {
    log_set_echo(false);
    World w;
    flat_ground(w);
    Cart cart = make_cart(w, {0.0f, 0.05f, 0.0f});
    run(w, 1.0f);
    cart.rb->set_velocity({0.0f, 0.0f, 4.0f});
    run(w, 0.2f);
    float compression = cart.front[0]->compression();
    cart.rb->is_kinematic = true;
    run(w, 3.0f);
    EXPECT_FALSE(cart.front[0]->is_grounded());
    EXPECT_NEAR(cart.front[0]->compression(), compression, 1e-6f);
    EXPECT_LT(std::fabs(cart.front[0]->rpm()), 0.5f * std::fabs(4.0f / (2.0f * 3.14159265f * kRadius) * 60.0f));
}

// A wheel taken away or added below the body changes which wheels carry it, while changes
// elsewhere in the scene (an object switched on and off every frame) leave the group standing.
TEST(WheelCollider, FindsTheBodysWheelsAgainWhenOneGoesOrComes) {
    log_set_echo(false);
    World w;
    flat_ground(w);
    Cart cart = make_cart(w, {0.0f, 0.05f, 0.0f});
    GameObject* blinker = w.create("Blinker");
    auto run_blinking = [&](float seconds) {
        for (int i = 0; i < steps_in(seconds); ++i) {
            blinker->set_active(i % 2 == 0);
            w.frame(kStep);
        }
    };
    const Vec3 corner_local{-0.8f, 0.0f, kRearZ};
    run_blinking(1.0f);
    const float level = cart.body->transform().transform_point(corner_local).y;

    GameObject* rear_left = &cart.rear[0]->game_object();
    const Vec3 mount = rear_left->transform().local_position();
    w.destroy(rear_left);
    run_blinking(1.5f);
    EXPECT_LT(cart.body->transform().transform_point(corner_local).y, level - 0.05f) << "the corner without a wheel sinks";

    add_wheel(w, *cart.body, "Spare", mount);
    run_blinking(3.0f);
    EXPECT_NEAR(cart.body->transform().transform_point(corner_local).y, level, 0.01f) << "a new wheel carries it again";
}

}  // namespace
}  // namespace furrow
