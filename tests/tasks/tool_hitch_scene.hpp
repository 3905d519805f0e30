#pragma once
// A small yard for the hitch tests: a machine with its hitch trigger and hitch point "toolchild",
// tools standing along its path, the minimap markers and a level controller on "Canvas".

#include <gtest/gtest.h>

#include <string>

#include "helpers/scene_fixture.hpp"
#include "platform/minimap_marker.hpp"

namespace furrow {

class ToolHitchScene : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kStep = kPhysicsStep;  // one physics step a frame

    ToolHitchScene() : SceneFixture(FURROW_TEST_FIXTURES "/tools", kStep) {}

    /// Puts a kinematic object at x (its lane kept) and runs two physics steps.
    void drive(const std::string& name, float x) {
        Transform& t = object(name).transform();
        Vec3 p = t.position();
        t.set_position({x, p.y, p.z});
        steps(2);
    }

    bool marker_on(const std::string& path) { return component<MinimapMarker>(path).active; }
};

}  // namespace furrow
