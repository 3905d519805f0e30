// The test yard scene (assets/scenes/TestYard.json): it loads cleanly with its ground, ramp,
// machines, cameras and light; the follow camera is on the tractor; and the tractor's handbrake
// holds it on the ramp, which it rolls down without.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/render_model/light.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/vehicles/vehicle_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"
#include "platform/vehicles/vehicle_standard_input.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

struct TestYard {
    World w;
    GameObject* tractor = nullptr;

    TestYard() {
        log_set_echo(false);
        register_game_types();
        log_clear();
        w.load_scene("TestYard");
        w.frame(kStep);
        tractor = w.find("Tractor");
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) w.frame(kStep);
    }
    // The tractor under the player's control: dynamic, with its controller and input on.
    void drive_tractor() {
        tractor->get_component<RigidBody>()->is_kinematic = false;
        tractor->get_component<VehicleController>()->set_enabled(true);
        tractor->get_component<VehicleStandardInput>()->set_enabled(true);
    }
};

TEST(TestYardScene, LoadsWithItsGroundRampMachinesCamerasAndLight) {
    TestYard y;
    y.run(1.0f);
    for (const LogLine& line : log_lines()) EXPECT_NE(line.level, LogLevel::error) << line.text;
    EXPECT_EQ(y.w.active_scene().name(), "TestYard");
    ASSERT_NE(y.tractor, nullptr);
    EXPECT_TRUE(y.tractor->compare_tag("Player"));
    ASSERT_NE(y.tractor->get_component<VehicleController>(), nullptr);
    ASSERT_NE(y.w.find("Pickup"), nullptr);
    EXPECT_NE(y.w.find("Pickup")->get_component<VehicleBody>(), nullptr);
    EXPECT_NE(y.w.find("Ground")->get_component<TerrainCollider>(), nullptr);
    EXPECT_NE(y.w.find("Ramp/RampUp")->get_component<BoxCollider>(), nullptr);
    EXPECT_NE(sun_light(y.w), nullptr);

    auto* follow = y.w.find_first<VehicleFollowCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), y.tractor->transform().find("CoM"));
    EXPECT_EQ(follow->targetFixedPosition.get(), y.tractor->transform().find("FPView"));
    EXPECT_NE(follow->game_object().get_component<Camera>(), nullptr);
    EXPECT_EQ(y.w.find_first<OrbitCamera>()->target.get(), y.w.find("Pickup"));

    int renderers = 0;
    y.w.each_object([&](GameObject& o) {
        for (MeshRenderer* r : o.get_components<MeshRenderer>()) {
            ++renderers;
            EXPECT_TRUE(is_mesh_kind(r->mesh)) << o.name() << ": " << r->mesh;
        }
    });
    EXPECT_GT(renderers, 10);
}

// Parked on the ramp's slope with the handbrake on ("brake" = 1) it creeps less than a
// centimetre in five seconds; let go, it rolls back down.
TEST(TestYardScene, TheHandbrakeHoldsTheTractorOnTheRamp) {
    for (float handbrake : {1.0f, 0.0f}) {
        TestYard y;
        y.drive_tractor();
        const Transform& slope = y.w.find("Ramp/RampUp")->transform();
        Vec3 surface = slope.position() + slope.up() * 0.3f;  // the middle of its top face
        y.tractor->transform().set_position_and_rotation(surface + slope.up() * 0.05f, slope.rotation());
        y.w.prefs().set_float("brake", handbrake);
        y.run(1.0f);
        Vec3 parked = y.tractor->transform().position();
        y.run(5.0f);
        float moved = glm::length(y.tractor->transform().position() - parked);
        if (handbrake > 0.0f)
            EXPECT_LT(moved, 0.01f);
        else
            EXPECT_GT(moved, 1.0f);
        EXPECT_GT(y.tractor->transform().up().y, 0.95f);
    }
}

// Driving off, the main camera comes along behind the tractor.
TEST(TestYardScene, TheFollowCameraComesAlongBehindTheTractor) {
    TestYard y;
    y.drive_tractor();
    y.w.prefs().set_float("race", 1.0f);
    y.run(6.0f);
    const Transform& cam = y.w.find("Main Camera")->transform();
    const Transform& t = y.tractor->transform();
    Vec3 behind = t.position() - cam.position();
    behind.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(behind), t.forward()), 0.95f);
    EXPECT_NEAR(glm::length(behind), y.w.find_first<VehicleFollowCamera>()->follow_distance, 1.5f);
}

}  // namespace
}  // namespace furrow
