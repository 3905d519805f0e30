// Cameras and lights in tiny scenes: which camera draws (highest depth, enabled, on an active
// object), which is the main one, and which light is the sun.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render_model/camera.hpp"
#include "platform/render_model/light.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Builds small worlds in code and compares the camera or light that the lookup functions pick with
// the expected object. In the table test a CameraSpec becomes one object with a Camera, a frame
// runs, and then active_camera and main_camera are asked separately. name_of turns either answer
// into text, so that having no camera can be compared like a name. The other two tests change
// depth, active state or enabled state without running a frame and expect the very next lookup to
// show it.
struct CameraSpec {
    const char* name;
    float depth;
    bool enabled = true;
    bool active = true;
    const char* tag = "Untagged";
};

std::string name_of(const Behaviour* b) { return b ? b->game_object().name() : "(none)"; }

TEST(Cameras, TheActiveCameraIsTheDeepestThatMayDraw) {
    struct Case {
        const char* what;
        std::vector<CameraSpec> cameras;
        const char* active;
        const char* main;
    };
    // Active and main are judged apart. In the "highest depth" row CameraTrauck draws at depth 2,
    // while Main Camera at depth -1 stays main because of its tag.
    const Case cases[] = {
        {"none", {}, "(none)", "(none)"},
        {"the only one", {{"Main Camera", 0, true, true, "MainCamera"}}, "Main Camera", "Main Camera"},
        {"highest depth", {{"Main Camera", -1, true, true, "MainCamera"}, {"CameraTrauck", 2}, {"Minimap", 1}},
         "CameraTrauck", "Main Camera"},
        {"a disabled one is skipped", {{"Main Camera", 0}, {"CameraTrauck", 5, false}}, "Main Camera", "(none)"},
        {"an inactive one is skipped", {{"Main Camera", 0}, {"CameraTrauck", 5, true, false, "MainCamera"}},
         "Main Camera", "(none)"},
        {"equal depths: the first", {{"A", 1}, {"B", 1}}, "A", "(none)"},
        {"main: the first enabled tagged", {{"Off", 3, false, true, "MainCamera"}, {"On", 0, true, true, "MainCamera"}},
         "On", "On"},
    };
    for (const Case& c : cases) {
        World w;
        for (const CameraSpec& s : c.cameras) {
            GameObject* o = w.create(s.name);
            o->set_tag(s.tag);
            auto* cam = o->add_component<Camera>();
            cam->depth = s.depth;
            cam->set_enabled(s.enabled);
            o->set_active(s.active);
        }
        w.frame(1.0f / 60.0f);
        EXPECT_EQ(name_of(active_camera(w)), c.active) << c.what;
        EXPECT_EQ(name_of(main_camera()), c.main) << c.what;
    }
}

TEST(Cameras, HidingACameraHandsOverToTheNext) {
    World w;
    GameObject* follow = w.create("CameraTruckFollow");
    follow->add_component<Camera>()->depth = 1;
    GameObject* truck = w.create("CameraTrauck");
    truck->add_component<Camera>()->depth = 2;
    EXPECT_EQ(name_of(active_camera()), "CameraTrauck");
    truck->set_active(false);
    EXPECT_EQ(name_of(active_camera()), "CameraTruckFollow");
    // The truck is back at depth 2 and the follow camera goes from 1 to 3, so this time it wins by
    // depth and not because its rival is hidden.
    truck->set_active(true);
    follow->get_component<Camera>()->depth = 3;
    EXPECT_EQ(name_of(active_camera()), "CameraTruckFollow");
}

TEST(Lights, TheSunIsTheBrightestDirectionalLight) {
    World w;
    EXPECT_EQ(sun_light(), nullptr);
    auto add = [&](const char* name, const char* kind, float intensity) {
        auto* l = w.create(name)->add_component<Light>();
        l->kind = kind;
        l->intensity = intensity;
        return l;
    };
    // At 5.0 the lamp is brighter than both directional lights, so a choice by intensity alone
    // would return it.
    add("Lamp", "point", 5.0f);
    Light* dim = add("Dusk", "directional", 0.4f);
    Light* sun = add("Sun", "directional", 1.2f);
    EXPECT_EQ(sun_light(), sun);
    sun->set_enabled(false);
    EXPECT_EQ(sun_light(), dim);
    // A quarter turn about x points the light along -y; the sine and cosine are floats, hence the
    // tolerance.
    dim->transform().set_euler_angles({90.0f, 0.0f, 0.0f});  // pitched down
    EXPECT_NEAR(dim->direction().y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace furrow
