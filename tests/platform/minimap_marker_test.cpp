// Minimap markers: the active flag set in a scene file and by code, and a marker shown only while
// its flag is set and its object is active in the scene.

#include <gtest/gtest.h>

#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

class MinimapMarkerTest : public ::testing::Test {
protected:
    MinimapMarkerTest() {
        w.load_scene("Markers");
        w.frame(0.02f);
    }
    MinimapMarker& marker(const char* path) { return *w.find_path(path, true)->get_component<MinimapMarker>(); }
    World w{FURROW_TEST_FIXTURES "/goods"};
};

TEST_F(MinimapMarkerTest, SceneFileSetsTheFlag) {
    EXPECT_TRUE(marker("Pick").active);
    EXPECT_FALSE(marker("Drop").active);
    EXPECT_EQ(marker("Drop").icon, "flag");
}

TEST_F(MinimapMarkerTest, ShownNeedsTheFlagAndAnActiveObject) {
    struct Case {
        bool flag, object_active;
        bool shown;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}}) {
        MinimapMarker& m = marker("Group/Inner");
        m.set_active(c.flag);
        w.find_path("Group", true)->set_active(c.object_active);
        EXPECT_EQ(m.shown(), c.shown) << "flag " << c.flag << ", parent active " << c.object_active;
        EXPECT_EQ(m.is_active(), c.flag);
    }
}

TEST_F(MinimapMarkerTest, AnUnknownFieldFailsTheLoad) {
    w.load_scene("MarkerTypo");
    w.frame(0.02f);
    EXPECT_NE(w.active_scene().name(), "MarkerTypo");
}

}  // namespace
}  // namespace furrow
