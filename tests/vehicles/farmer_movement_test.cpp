// The joystick farmer: the stick turns and walks him through the physics steps, on his own
// capsule body; his animator and dust run only while the stick is off centre.

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_types.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/input_packages/virtual_joystick.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"
#include "vehicles/farmer_movement.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

// A farmer on flat ground facing +z, with the joystick on a canvas.
struct Field {
    World w;
    GameObject* farmer = nullptr;
    GameObject* dust = nullptr;
    Animator* anim = nullptr;
    GameObject* stick = nullptr;

    Field() {
        register_game_types();
        w.create("Ground")->add_component<TerrainCollider>();
        farmer = w.create("Farmer");
        auto* body = farmer->add_component<RigidBody>();
        body->mass = 70.0f;
        body->set_constraints(freeze_rotation_bits);
        auto* capsule = farmer->add_component<CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        GameObject* body_model = w.create("Body", &farmer->transform());
        anim = body_model->add_component<Animator>();
        dust = w.create("Dust", &farmer->transform());
        dust->add_component<ParticleSystem>();
        auto* walk = farmer->add_component<FarmerMovement>();
        walk->ForwardSpeed = 2.0f;
        walk->RotationSpeed = 90.0f;
        walk->anim = anim;
        walk->particle = dust;
        GameObject* canvas = w.create("Canvas");
        canvas->add_component<Canvas>();
        stick = w.create("Joystick", &canvas->transform());
        stick->add_component<Rect>()->size = {200, 200};
        stick->add_component<VirtualJoystick>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
    float heading() const {
        Vec3 f = farmer->transform().forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }
};

TEST(FarmerMovement, TheStickTurnsAndWalksHim) {
    struct Case {
        const char* name;
        float h, v;
        bool moving;
        float heading;  // after one second, degrees from +z toward +x
        Vec2 moved;     // x, z after one second
    };
    const Case cases[] = {
        {"centred", 0.0f, 0.0f, false, 0.0f, {0.0f, 0.0f}},
        {"full forward", 0.0f, 1.0f, true, 0.0f, {0.0f, 2.0f}},
        {"half back", 0.0f, -0.5f, true, 0.0f, {0.0f, -1.0f}},
        {"turning on the spot", 1.0f, 0.0f, true, 90.0f, {0.0f, 0.0f}},
        {"turning left", -0.5f, 0.0f, true, -45.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.steps(5);  // settled on the ground
        // The opposite of what the stick asks, so each case shows the switch.
        f.anim->set_enabled(!c.moving);
        f.dust->set_active(!c.moving);
        Vec3 start = f.farmer->transform().position();
        f.w.input().set_axis("Horizontal", c.h);
        f.w.input().set_axis("Vertical", c.v);
        f.steps(50);
        Vec3 moved = f.farmer->transform().position() - start;
        EXPECT_NEAR(moved.x, c.moved.x, 0.01f);
        EXPECT_NEAR(moved.z, c.moved.y, 0.01f);
        EXPECT_NEAR(moved.y, 0.0f, 0.01f);
        EXPECT_NEAR(f.heading(), c.heading, 0.05f);
        EXPECT_EQ(f.anim->enabled(), c.moving);
        EXPECT_EQ(f.dust->active_self(), c.moving);
    }
}

TEST(FarmerMovement, HeWalksWhereHeFacesAfterTheTurn) {
    Field f;
    f.steps(5);
    f.w.input().set_axis("Horizontal", 1.0f);
    f.steps(50);  // a quarter turn to face +x
    f.w.input().set_axis("Horizontal", 0.0f);
    f.w.input().set_axis("Vertical", 1.0f);
    f.steps(50);
    Vec3 p = f.farmer->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
}

TEST(FarmerMovement, TheJoystickDrivesHimAndLettingGoStopsHim) {
    Field f;
    f.steps(5);
    ASSERT_EQ(ui_drag(*f.stick, 0.5f, 1.0f), "");  // knob to the top: full forward
    f.steps(25);
    EXPECT_NEAR(f.farmer->transform().position().z, 1.0f, 0.01f);
    EXPECT_TRUE(f.anim->enabled());
    EXPECT_TRUE(f.dust->active_self());
    ASSERT_EQ(ui_release(*f.stick), "");
    f.steps(1);
    float stopped = f.farmer->transform().position().z;
    EXPECT_FALSE(f.anim->enabled());
    EXPECT_FALSE(f.dust->active_self());
    f.steps(25);
    EXPECT_NEAR(f.farmer->transform().position().z, stopped, 1e-4f);
}

TEST(FarmerMovement, HisFirstFrameSetsNormalSpeed) {
    Field f;
    f.w.time().time_scale = 0.001f;
    f.w.frame(kStep);
    EXPECT_EQ(f.w.time().time_scale, 1.0f);
}

TEST(FarmerMovement, AWallStopsHim) {
    Field f;
    GameObject* wall = f.w.create("Wall");
    wall->transform().set_position({0, 1, 2});
    wall->add_component<BoxCollider>()->size = {6, 2, 0.4f};
    f.steps(5);
    f.w.input().set_axis("Vertical", 1.0f);
    f.steps(150);
    // Pushed back out of the wall every step: he stands at its face, not beyond it.
    EXPECT_LT(f.farmer->transform().position().z, 1.8f);
}

}  // namespace
}  // namespace furrow
