#pragma once
// A scene of per-level objects: the truck and two trolleys, show and hide lists, two indicator
// triggers with a cart to drive through them, and a harvester with its cutter.

#include <gtest/gtest.h>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"

namespace furrow {

class LevelObjectsTest : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kStep = kPhysicsStep;

    LevelObjectsTest() : SceneFixture(FURROW_TEST_FIXTURES "/tools", kStep) {}

    void load(int level) {
        w.prefs().set_int(kLevelNo, level);
        SceneFixture::load("LevelObjects");
    }
    void move_cart(float z) {
        object("Cart").transform().set_position({0, 0, z});
        steps(2);
    }
};

}  // namespace furrow
