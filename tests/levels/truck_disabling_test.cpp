// The truck shown by level, and the trolley it carries in levels 8 and 9.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "level_objects_scene.hpp"

namespace furrow {
namespace {

using TruckDisablingTest = LevelObjectsTest;

TEST_F(TruckDisablingTest, TruckByLevelAndTheTrolleyItCarries) {
    for (int level = 0; level < 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        load(level);
        const bool truck = !(level == 0 || level == 4 || level == 7);
        EXPECT_EQ(shown("Truck"), truck);
        const Transform* truck_t = &object("Truck").transform();
        EXPECT_EQ(object("TrollyA").transform().parent() == truck_t, level == 8);
        EXPECT_EQ(object("TrollyB").transform().parent() == truck_t, level == 9);
        EXPECT_EQ(shown("Particle"), level != 8 && level != 9);
        if (level == 8) {
            // Carried with its world pose kept, then moving with the truck.
            EXPECT_NEAR(glm::distance(object("TrollyA").transform().position(), Vec3(10, 0, 0)), 0.0f, 1e-4f);
            object("Truck").transform().set_position({0, 0, 5});
            EXPECT_NEAR(glm::distance(object("TrollyA").transform().position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace furrow
