#pragma once
// A scene of per-level objects: the truck and two trolleys, show and hide lists, two indicator
// triggers with a cart to drive through them, and a harvester with its cutter.

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {

class LevelObjectsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    LevelObjectsTest() : w(FURROW_TEST_FIXTURES "/tools") { register_game_types(); }

    void load(int level) {
        w.prefs().set_int(kLevelNo, level);
        w.load_scene("LevelObjects");
        w.frame(kStep);
        w.frame(kStep);
        ASSERT_EQ(w.active_scene().name(), "LevelObjects");
    }
    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        w.each_object(
            [&](GameObject& o) {
                if (!found && o.name() == name) found = &o;
            },
            true);
        if (!found) throw MissingObjectError(name);
        return *found;
    }
    bool shown(const std::string& name) { return object(name).active_in_hierarchy(); }
    void move_cart(float z) {
        object("Cart").transform().set_position({0, 0, z});
        w.frame(kStep);
        w.frame(kStep);
    }

    World w;
};

}  // namespace furrow
