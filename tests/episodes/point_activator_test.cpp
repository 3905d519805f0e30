// The field route's points: the chain, the drop stops, and the fields that open and close at
// "4", "8" and "12" in episodes 1 to 3.

#include <gtest/gtest.h>

#include "episode_scene.hpp"
#include "platform/physics/primitive_colliders.hpp"

namespace furrow {
namespace {

class PointActivatorTest : public EpisodeScene {
protected:
    bool field_open(const std::string& field) { return object(field).get_component<BoxCollider>()->enabled(); }
    std::size_t marks() { return w.find_all_with_tag("marks").size(); }
    /// The vehicle drives into a route point (leaving the last one first).
    void reach(const std::string& point) {
        // Going back to the origin makes every call a new entry; without it, reaching the same
        // point twice running would move the vehicle nowhere and trigger nothing new.
        move_to("Limos/AutoMobile0", {0, 0, 0});
        move_to("Limos/AutoMobile0", object("Route/" + point).transform().position());
    }
};

TEST_F(PointActivatorTest, EachPointHidesTheNextUntilReached) {
    enter(2);
    EXPECT_TRUE(shown("Route/1"));
    EXPECT_FALSE(shown("Route/2"));
    EXPECT_FALSE(shown("Route/End"));
    reach("1");
    EXPECT_FALSE(shown("Route/1")) << "a numbered point hides when reached";
    EXPECT_TRUE(shown("Route/2"));
    EXPECT_EQ(manager().pointNumber, 1);
    EXPECT_TRUE(shown("DropStops/D1"));
    EXPECT_TRUE(logged("inside  value"));
}

// The state of the fields and marks once the vehicle has driven the route as far as last_point.
struct FieldCase {
    int episode;
    const char* last_point;  // reached after the points before it
    bool open1, open2, open3;
    std::size_t marks;
};

class FieldRoute : public PointActivatorTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldRoute, TheFieldBoundariesSwitchTheFieldsAndClearTheMarksInEpisodesOneToThree) {
    const FieldCase& c = GetParam();
    enter(c.episode);
    if (c.episode == 1) object("Canvas").send_message("enableTractor");
    // Reaches the points in route order, as a point stays hidden until the one before it is
    // reached, and stops after last_point: "8" takes five calls, for 1, 2, 3, 4 and 8.
    for (const char* p : {"1", "2", "3", "4", "8", "12"}) {
        reach(p);
        // Converted so that the text is compared and not the two pointers.
        if (std::string(p) == c.last_point) break;
    }
    EXPECT_EQ(field_open("field1"), c.open1);
    EXPECT_EQ(field_open("field2"), c.open2);
    EXPECT_EQ(field_open("field3"), c.open3);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_FALSE(shown("Route/" + std::string(c.last_point)));
}

// In episodes 1 to 3, "4" closes field1 and opens field2, "8" passes on to field3 and "12" leaves
// all three closed. Episodes 4 and 6 keep field1 open and the 3 marks even past those points.
INSTANTIATE_TEST_SUITE_P(Episodes, FieldRoute,
                         ::testing::Values(FieldCase{1, "3", true, false, false, 3},
                                           FieldCase{1, "4", false, true, false, 0},
                                           FieldCase{2, "8", false, false, true, 0},
                                           FieldCase{3, "12", false, false, false, 0},
                                           FieldCase{4, "4", true, false, false, 3},
                                           FieldCase{6, "12", true, false, false, 3}));

TEST_F(PointActivatorTest, EpisodeFourReachingFourAdvancesTheDropStopButLeavesTheFieldsAlone) {
    enter(4);
    for (const char* p : {"1", "2", "3", "4"}) reach(p);
    // Each of the four points adds one to pointNumber, and the drop stop shown is the one of that
    // number, D4.
    EXPECT_EQ(manager().pointNumber, 4);
    EXPECT_TRUE(shown("DropStops/D4"));
    EXPECT_TRUE(field_open("field1"));
    EXPECT_FALSE(field_open("field2"));
    EXPECT_EQ(marks(), 3u);
}

TEST_F(PointActivatorTest, AColliderNotTaggedPlayerChangesNothing) {
    enter(2);
    move_to("Person", object("Route/1").transform().position());
    EXPECT_TRUE(shown("Route/1"));
    EXPECT_FALSE(shown("Route/2"));
    EXPECT_EQ(manager().pointNumber, 0);
}

TEST_F(PointActivatorTest, AnUnnumberedPointCountsOnEveryEntry) {
    enter(2);
    // Made active by hand because the vehicle goes straight to it, without reaching a point that
    // would show it.
    object("Route/Gate").set_active(true);
    reach("Gate");
    reach("Gate");
    EXPECT_TRUE(shown("Route/Gate"));
    // The gate stays shown after an entry, so two entries count 2, where a numbered point hides
    // once reached.
    EXPECT_EQ(manager().pointNumber, 2);
    EXPECT_TRUE(shown("Route/Far"));
}

}  // namespace
}  // namespace furrow
