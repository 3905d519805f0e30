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

// The level's own set-up may change the lists' objects later in the first frame; the second pass
// comes on the next frame and puts them back, once.
TEST_F(DestroyObjectsTest, TheSecondPassComesOnTheNextFrame) {
    w.prefs().set_int(kLevelNo, 2);
    w.load_scene("LevelObjects");
    w.frame(kStep);  // the scene comes in at the end of this frame
    w.frame(kStep);  // its first frame: the first pass
    ASSERT_TRUE(shown("A1"));
    ASSERT_FALSE(shown("S1"));
    object("A1").set_active(false);
    object("S1").set_active(true);
    w.frame(kStep);
    EXPECT_TRUE(shown("A1"));
    EXPECT_FALSE(shown("S1"));
    object("A1").set_active(false);
    w.frame(kStep);
    w.frame(kStep);
    EXPECT_FALSE(shown("A1")) << "no third pass";
}

}  // namespace
}  // namespace furrow
