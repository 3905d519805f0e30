// The minimap's model on the fixture scene minimap/Yard: which markers it lists and where, the far
// ones clamped to the rim, the centre following the active camera (or a followed object), and the
// player's heading, north-up and heading-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_types.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/ui/minimap.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

class MinimapTest : public ::testing::Test {
protected:
    MinimapTest() {
        register_engine_types();
        w.load_scene("Yard");
        w.frame(0.02f);
    }
    GameObject& object(const char* path) { return *w.find_path(path, true); }
    Minimap& map(const char* path = "Canvas/Map") { return *object(path).get_component<Minimap>(); }
    MinimapView view(const char* path = "Canvas/Map") { return minimap_view(map(path), w); }
    static std::vector<std::string> names(const MinimapView& v) {
        std::vector<std::string> out;
        for (const MinimapDot& d : v.markers) out.push_back(d.object->name());
        return out;
    }
    World w{FURROW_TEST_FIXTURES "/minimap"};
};

void expect_near(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(MinimapTest, SceneFileSetsTheFields) {
    ASSERT_EQ(w.active_scene().name(), "Yard");
    EXPECT_FLOAT_EQ(map().world_radius, 60.0f);
    EXPECT_FLOAT_EQ(map().marker_size, 16.0f);
    EXPECT_FALSE(map().heading_up);
    EXPECT_EQ(map("Canvas/TractorMap").follow.get(), &object("Tractor"));
    EXPECT_TRUE(map("Canvas/TractorMap").heading_up);
}

// Only shown markers are listed: not one whose flag is off, nor one on an inactive object.
TEST_F(MinimapTest, ListsShownMarkersOnly) {
    MinimapView v = view();
    ASSERT_TRUE(v.has_centre);
    EXPECT_EQ(names(v), (std::vector<std::string>{"Near", "Far"}));

    // A behaviour moving the guidance on: the old target off, the next one on.
    object("Far").get_component<MinimapMarker>()->set_active(false);
    object("Off").get_component<MinimapMarker>()->set_active(true);
    object("Shed").set_active(true);
    EXPECT_EQ(names(view()), (std::vector<std::string>{"Near", "Off", "Shed"}));
}

// North-up from the camera at (10, -20): a marker 25 m away sits inside the disc where it is; one
// 150 m away is pulled onto the rim along its own direction. Heading-up from the tractor facing
// east turns east to the top.
TEST_F(MinimapTest, PlacesMarkersAndClampsFarOnesToTheRim) {
    struct Case {
        const char* map;
        const char* marker;
        Vec2 position;
        bool on_rim;
        float distance;
    };
    const Case cases[] = {
        {"Canvas/Map", "Near", {0.625f, 0.666667f}, false, 25.0f},
        {"Canvas/Map", "Far", {0.9f, 0.2f}, true, 150.0f},
        {"Canvas/TractorMap", "Near", {0.666667f, 0.916667f}, false, 26.925824f},
        {"Canvas/TractorMap", "Far", {0.839140f, 0.867402f}, true, 176.918060f},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.map) + " " + c.marker;
        MinimapView v = view(c.map);
        const MinimapDot* dot = nullptr;
        for (const MinimapDot& d : v.markers)
            if (d.object->name() == c.marker) dot = &d;
        ASSERT_NE(dot, nullptr) << what;
        expect_near(dot->position, c.position, what);
        EXPECT_EQ(dot->on_rim, c.on_rim) << what;
        EXPECT_NEAR(dot->distance, c.distance, 1e-3f) << what;
        if (c.on_rim) {
            EXPECT_NEAR(glm::length(dot->position - Vec2(0.5f)), 0.5f, 1e-5f) << what;
        }
    }
    const MinimapView v = view();
    EXPECT_EQ(v.markers[0].icon, "wheat");
    EXPECT_EQ(v.markers[0].color, Color(0.2f, 0.6f, 1.0f, 1.0f));
    EXPECT_EQ(v.markers[1].icon, "checkpoint");
}

// The centre is wherever the active camera is: it moves with it, and a camera of higher depth that
// comes on (the player getting into a cab) takes over.
TEST_F(MinimapTest, CentreFollowsTheActiveCamera) {
    EXPECT_EQ(view().centre, Vec3(10.0f, 8.0f, -20.0f));

    object("Camera").transform().set_position({25.0f, 8.0f, 15.0f});
    MinimapView moved = view();
    EXPECT_EQ(moved.centre, Vec3(25.0f, 8.0f, 15.0f));
    expect_near(moved.markers[0].position, {0.5f, 0.5f - 15.0f / 120.0f}, "Near after the camera moved");

    object("CabCamera").set_active(true);
    MinimapView cab = view();
    EXPECT_EQ(cab.centre, Vec3(-40.0f, 3.0f, 5.0f));
    EXPECT_NEAR(cab.heading, 90.0f, 1e-3f);

    object("CabCamera").set_active(false);
    object("Camera").set_active(false);
    MinimapView none = view();
    EXPECT_FALSE(none.has_centre);
    EXPECT_TRUE(none.markers.empty());
}

// A followed object is the centre while it is active; without it the map falls back to the camera.
TEST_F(MinimapTest, FollowedObjectIsTheCentreWhileActive) {
    EXPECT_EQ(view("Canvas/TractorMap").centre, Vec3(0.0f, 0.0f, 10.0f));
    object("Tractor").set_active(false);
    EXPECT_EQ(view("Canvas/TractorMap").centre, Vec3(10.0f, 8.0f, -20.0f));
    object("Tractor").set_active(true);
    w.destroy_now(&object("Tractor"));
    EXPECT_EQ(view("Canvas/TractorMap").centre, Vec3(10.0f, 8.0f, -20.0f));
}

// The heading is the centre's facing over the ground, whatever its pitch; a camera looking
// straight down faces where its top points. The arrow turns with it on a north-up map and stays
// up on a heading-up one.
TEST_F(MinimapTest, HeadingAndArrow) {
    struct Case {
        Vec3 euler;
        float heading;
    };
    const Case cases[] = {
        {{30, 0, 0}, 0.0f}, {{0, 90, 0}, 90.0f}, {{10, 225, 0}, 225.0f}, {{0, 315, 0}, 315.0f},
        {{90, 0, 0}, 0.0f}, {{90, 270, 0}, 270.0f},
    };
    for (const Case& c : cases) {
        object("Camera").transform().set_euler_angles(c.euler);
        for (bool heading_up : {false, true}) {
            map().heading_up = heading_up;
            MinimapView v = view();
            std::string what = "euler " + std::to_string(c.euler.x) + "," + std::to_string(c.euler.y) +
                               (heading_up ? " heading-up" : " north-up");
            EXPECT_NEAR(delta_degrees(v.heading, c.heading), 0.0f, 1e-3f) << what;
            EXPECT_NEAR(delta_degrees(v.arrow_angle, heading_up ? 0.0f : c.heading), 0.0f, 1e-3f) << what;
        }
    }
}

}  // namespace
}  // namespace furrow
