#pragma once
// A small yard for the hitch tests: a machine with its hitch trigger and hitch point "toolchild",
// tools standing along its path, the minimap markers and a level controller on "Canvas".

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"

namespace furrow {

class ToolHitchScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // one physics step a frame

    ToolHitchScene() : w(FURROW_TEST_FIXTURES "/tools") {
        register_game_types();
        log_clear();
    }

    void load(const std::string& scene) {
        w.load_scene(scene);
        w.frame(kStep);
        w.frame(kStep);
        ASSERT_EQ(w.active_scene().name(), scene);
    }

    /// Puts a kinematic object at x (its lane kept) and runs two physics steps.
    void drive(const std::string& name, float x) {
        Transform& t = object(name).transform();
        Vec3 p = t.position();
        t.set_position({x, p.y, p.z});
        w.frame(kStep);
        w.frame(kStep);
    }

    /// Frames of one physics step until scaled time has grown by `seconds`.
    void advance(double seconds) {
        double target = w.time().time + seconds;
        while (w.time().time + 1e-9 < target) w.frame(kStep);
    }

    /// By path from a root, or else by name wherever it went (hitched tools move).
    GameObject& object(const std::string& path) {
        GameObject* o = w.find_path(path, true);
        if (!o)
            w.each_object(
                [&](GameObject& each) {
                    if (!o && each.name() == path) o = &each;
                },
                true);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw MissingObjectError(path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    bool marker_on(const std::string& path) { return object(path).get_component<MinimapMarker>()->active; }

    World w;
};

}  // namespace furrow
