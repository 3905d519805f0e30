// Scene dressing in tiny scenes: facing a target, the time-scale reset, a spinning part, the
// material cycle, and the fade and hide of an object the camera comes close to.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/world.hpp"
#include "vehicles/camera_dressing.hpp"

namespace furrow {
namespace {

// Sixty default frames add up to one second of unscaled time, so a rate per second can be checked
// by counting frames.
constexpr float kDt = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so each gets its own World with the clock at its
// start. The log and the material table are reached through free functions, outside that World,
// which is why the constructor empties them.
class SceneDressing : public ::testing::Test {
protected:
    SceneDressing() {
        log_set_echo(false);
        log_clear();
        register_game_types();
        materials().clear();
    }
    // The default step suits most tests; the others pass 0.01 s for round clock times, or zero to
    // run a frame in which no time passes.
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
    // Angle in degrees between where the transform points and the direction to the point. Rounding
    // can push the dot product of two unit vectors just past 1, where acos gives NaN, hence the
    // clamp. The point must differ from the transform's position, or there is no direction to
    // normalize.
    static float angle_to(const Transform& from, const Vec3& point) {
        Vec3 to = glm::normalize(point - from.position());
        return glm::degrees(std::acos(std::clamp(glm::dot(from.forward(), to), -1.0f, 1.0f)));
    }

    World w;
};

// ---- facing ------------------------------------------------------------------------------------

TEST_F(SceneDressing, CamTargetAndLookTarKeepFacingAMovingTarget) {
    GameObject* target = w.create("Target");
    GameObject* watcher = w.create("Watcher");
    watcher->add_component<CamTarget>()->target = target;
    GameObject* arrow = w.create("Arrow");
    // Raised above the watcher, so the two need different rotations for the same target: for the
    // first place the watcher looks level while the arrow looks down.
    arrow->transform().set_position({0.0f, 3.0f, 0.0f});
    arrow->add_component<LookTar>()->_Tar = &target->transform();
    const Vec3 places[] = {{5.0f, 0.0f, 5.0f}, {-3.0f, 1.0f, 0.5f}, {0.0f, -2.0f, -9.0f}};
    for (const Vec3& p : places) {
        target->transform().set_position(p);
        frames(1);
        EXPECT_LT(angle_to(watcher->transform(), p), 0.05f);
        EXPECT_LT(angle_to(arrow->transform(), p), 0.05f);
    }
}

TEST_F(SceneDressing, LookTarWithoutATargetWaitsForTheEpisodeToSetOne) {
    GameObject* arrow = w.create("Arrow");
    auto* look = arrow->add_component<LookTar>();
    // Frames with no target must leave the rotation at identity and the component still running,
    // since the target set below has to take effect within one frame.
    frames(3);
    EXPECT_EQ(arrow->transform().rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    GameObject* goal = w.create("Goal");
    goal->transform().set_position({-4.0f, 0.0f, 0.0f});
    look->_Tar = &goal->transform();
    frames(1);
    EXPECT_LT(angle_to(arrow->transform(), {-4.0f, 0.0f, 0.0f}), 0.05f);
}

// ---- StopRotation ------------------------------------------------------------------------------

TEST_F(SceneDressing, StopRotationSetsNormalSpeedAndLeavesItsObjectAlone) {
    // Nearly stopped time, set before the component exists, so the exact 1 after one frame can
    // only come from the component.
    w.time().time_scale = 0.0001f;
    GameObject* o = w.create("Windmill");
    o->transform().set_position({1.0f, 2.0f, 3.0f});
    // A tilted, off-origin pose, so that a reset to the origin or to identity would show up as
    // well as a slow drift over the 30 frames.
    o->transform().set_euler_angles({10.0f, 20.0f, 30.0f});
    Quat rotation = o->transform().rotation();
    auto* stop = o->add_component<StopRotation>();
    frames(1);
    EXPECT_EQ(w.time().time_scale, 1.0f);
    EXPECT_EQ(stop->pos.get(), &o->transform());
    frames(30);
    EXPECT_LT(glm::distance(o->transform().position(), Vec3(1.0f, 2.0f, 3.0f)), 1e-5f);
    EXPECT_LT(quat_angle(o->transform().rotation(), rotation), 0.01f);
}

// ---- RotatableObject ---------------------------------------------------------------------------

TEST_F(SceneDressing, RotatableObjectSpinsItsPartAboutThePartsOwnXAxis) {
    struct Case {
        int speed;
        int frames;
        float time_scale;
    };
    const Case cases[] = {{20, 60, 1.0f}, {-90, 30, 1.0f}, {20, 60, 0.5f}, {0, 60, 1.0f}};
    for (const Case& c : cases) {
        GameObject* body = w.create("Fan");
        GameObject* part = w.create("Blades", &body->transform());
        // The 45 degree turn about Y separates the part's own X axis from its parent's; without
        // it, spinning about either would give the same result.
        part->transform().set_local_euler_angles({0.0f, 45.0f, 0.0f});
        Quat start = part->transform().local_rotation();
        auto* spin = body->add_component<RotatableObject>();
        spin->rotaingOject = part;
        spin->rotaionSpeed = c.speed;
        w.time().time_scale = c.time_scale;
        // A frame of zero length gives the new component its first run without any turning, so the
        // frames counted next are the ones that make up the angle.
        frames(1, 0.0f);
        frames(c.frames);
        // Speed is in degrees per second of scaled time: 20 for 60 frames gives 20 degrees, -90
        // for 30 frames gives -45, and 20 at half scale gives 10.
        float degrees = static_cast<float>(c.speed) * c.frames * kDt * c.time_scale;
        // The spin is multiplied on the right of the starting rotation, which applies it about the
        // part's local axis.
        EXPECT_LT(quat_angle(part->transform().local_rotation(), start * quat_angle_axis(degrees, kRight)), 0.05f)
            << c.speed << " for " << c.frames << " frames at scale " << c.time_scale;
        EXPECT_EQ(body->transform().rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)) << "its own object stays";
        w.destroy_now(body);
    }
}

// ---- MaterialRenderer --------------------------------------------------------------------------

TEST_F(SceneDressing, MaterialRendererCyclesByGameTimeSinceTheStart) {
    GameObject* sign = w.create("Sign");
    auto* renderer = sign->add_component<MeshRenderer>();
    // Starts switched off so that the check at the end proves the cycle enables it.
    renderer->set_enabled(false);
    auto* cycle = sign->add_component<MaterialRenderer>();
    cycle->materials = {"Red", "Green", "Blue"};
    // Game time at each check (frames of 0.01 s), and the material shown then.
    struct Case {
        int frames_total;
        const char* material;
    };
    // Changes are expected at multiples of 0.33 s. The samples keep 0.01 s away from each one (32
    // and 34, 65 and 67, 98 and 100), because a summed clock could land on either side of the
    // exact boundary.
    const Case cases[] = {{1, "Red"},   {32, "Red"},  {34, "Green"}, {65, "Green"},
                          {67, "Blue"}, {98, "Blue"}, {100, "Red"},  {133, "Green"}};
    int done = 0;
    for (const Case& c : cases) {
        // Totals count from the start, so only the difference is run: going from 32 to 34 takes
        // two frames.
        frames(c.frames_total - done, 0.01f);
        done = c.frames_total;
        EXPECT_EQ(renderer->shared_material_name(), c.material) << "at " << w.time().time << " s";
    }
    EXPECT_TRUE(renderer->enabled()) << "switched on before the first frame";
    EXPECT_EQ(cycle->rend.get(), renderer);
}

TEST_F(SceneDressing, MaterialRendererIndexRule) {
    // No world or object is needed here, as the rule takes the time as an argument.
    MaterialRenderer cycle;
    cycle.materials = {"A", "B", "C"};
    struct Case {
        float interval;
        double time;
        std::size_t index;
    };
    // The index is the number of whole intervals passed, modulo the three materials: 1.33 / 0.33
    // gives 4, and 4 mod 3 is 1.
    const Case cases[] = {
        {0.33f, 0.0, 0}, {0.33f, 0.329, 0}, {0.33f, 0.331, 1}, {0.33f, 1.0, 0},
        {0.33f, 1.33, 1}, {1.0f, 2.5, 2},   {1.0f, 3.0, 0},
        {0.0f, 5.0, 0},   // no interval: the first material stays instead of a division by zero
        {-1.0f, 5.0, 0},
    };
    for (const Case& c : cases) {
        cycle.changeInterval = c.interval;
        EXPECT_EQ(cycle.material_index(c.time), c.index) << c.interval << " at " << c.time;
    }
}

TEST_F(SceneDressing, MaterialRendererWithoutMaterialsLeavesTheRendererAsItIs) {
    GameObject* sign = w.create("Sign");
    auto* renderer = sign->add_component<MeshRenderer>();
    renderer->set_shared_material("Wood");
    sign->add_component<MaterialRenderer>();
    frames(30);
    EXPECT_EQ(renderer->shared_material_name(), "Wood");
    EXPECT_TRUE(renderer->enabled());
}

// ---- CloseCameraFade ---------------------------------------------------------------------------

class CloseFade : public SceneDressing {
protected:
    // Call this before camera_at() or any use of the pointers below. The camera is tagged before
    // the fade is added, so it is there to be found during the fade's setup.
    void make(bool with_renderer = true, bool with_camera = true) {
        if (with_camera) {
            camera = w.create("Main Camera");
            camera->set_tag("MainCamera");
            camera->add_component<Camera>();
        }
        bush = w.create("Bush");
        bush->transform().set_position({0.0f, 0.0f, 10.0f});
        if (with_renderer) {
            renderer = bush->add_component<MeshRenderer>();
            renderer->set_shared_material("Leaves");
        }
        fade = bush->add_component<CloseCameraFade>();
    }
    // Bush and camera differ only in z, so the argument is the exact distance: 1.5 puts the camera
    // at z = 8.5. The frame lets the fade react before the caller checks.
    void camera_at(float distance) {
        camera->transform().set_position({0.0f, 0.0f, 10.0f - distance});
        frames(1);
    }
    GameObject* camera = nullptr;
    GameObject* bush = nullptr;
    MeshRenderer* renderer = nullptr;
    CloseCameraFade* fade = nullptr;
};

TEST_F(CloseFade, SetupTakesItsOwnTransformAndRendererAndTheMainCamera) {
    make();
    frames(1);
    EXPECT_EQ(fade->cameraTarget.get(), &bush->transform());
    EXPECT_EQ(fade->renderer.get(), renderer);
    EXPECT_EQ(fade->camera.get(), camera->get_component<Camera>());
    EXPECT_TRUE(fade->enabled());
}

TEST_F(CloseFade, AlphaByDistance) {
    materials().define("Leaves", {0.2f, 0.6f, 0.1f, 1.0f});
    make();
    struct Case {
        float distance;
        bool visible;
        float alpha;
    };
    // Between hiding at 1 and fading from 2, alpha is (distance - 1) / (2 - 1), so 1.25 gives
    // 0.25. The order matters: the last row follows the hidden one to show that the renderer comes
    // back.
    const Case cases[] = {
        {5.0f, true, 1.0f},   {2.0f, true, 1.0f},   // at fadeDistance: still fully drawn
        {1.5f, true, 0.5f},   {1.25f, true, 0.25f},
        {1.0f, true, 0.0f},                         // at hideDistance: invisible but drawn
        {0.5f, false, 0.0f},                        // closer: hidden (alpha left as it was)
        {3.0f, true, 1.0f},                         // back away: shown again
    };
    for (const Case& c : cases) {
        camera_at(c.distance);
        EXPECT_EQ(renderer->enabled(), c.visible) << c.distance;
        if (c.visible) {
            EXPECT_NEAR(renderer->drawn_material().color.a, c.alpha, 1e-5f) << c.distance;
        }
        EXPECT_NEAR(renderer->drawn_material().color.g, 0.6f, 1e-6f) << c.distance << ": colour kept";
    }
    EXPECT_EQ(materials().get("Leaves").color.a, 1.0f) << "the fade is the renderer's own, not the shared one";
}

TEST_F(CloseFade, WithoutARendererOrACameraItSaysSoAndSwitchesOff) {
    struct Case {
        bool renderer;
        bool camera;
        const char* error;
    };
    // The last row lacks both parts and expects the renderer's message, which fixes the order of
    // the two checks.
    const Case cases[] = {
        {false, true, "No renderer assigned. Please correct and restart."},
        {true, false, "No camera assigned. Please correct and restart."},
        {false, false, "No renderer assigned. Please correct and restart."},  // the first failure only
    };
    for (const Case& c : cases) {
        log_clear();
        make(c.renderer, c.camera);
        // The second frame would add another report if the component were still running.
        frames(2);
        EXPECT_TRUE(log_contains(c.error)) << c.error;
        EXPECT_FALSE(fade->enabled()) << c.error;
        int errors = 0;
        for (const LogLine& line : log_lines()) errors += line.level == LogLevel::error;
        EXPECT_EQ(errors, 1) << c.error << ": one report, then it is off";
        w.destroy_now(bush);
        if (camera) w.destroy_now(camera);
        // The next case may make no camera, and make() then leaves this pointer alone; a stale
        // value would be destroyed a second time.
        camera = nullptr;
    }
}

}  // namespace
}  // namespace furrow
