// The show and hide lists at the start of a level, and their reverse.

#include <gtest/gtest.h>

#include "platform/type_registry.hpp"

#include "level_objects_scene.hpp"

namespace furrow {
namespace {

using DestroyObjectsTest = LevelObjectsTest;

TEST_F(DestroyObjectsTest, ShowListAtStartAndTheReverse) {
    load(2);
    EXPECT_FALSE(shown("Lorry"));
    EXPECT_TRUE(shown("A1"));
    EXPECT_TRUE(shown("A2"));
    EXPECT_FALSE(shown("S1"));
    EXPECT_FALSE(shown("S2"));
    call_method(*object("Destroyer").get_component("DestroyObjects"), "destroy_hide");
    EXPECT_FALSE(shown("A1"));
    EXPECT_FALSE(shown("A2"));
    EXPECT_TRUE(shown("S1"));
    EXPECT_TRUE(shown("S2"));
}

}  // namespace
}  // namespace furrow
