// People: a walker going from waypoint to waypoint at 8 units a second and round again, and the
// target volumes that take people out of the scene.

#include <string>

#include <glm/geometric.hpp>

#include "episodes/people.hpp"
#include "garage_fixture.hpp"
#include "platform/physics/collider.hpp"

namespace furrow {
namespace {

class PeopleTest : public GarageFixture {
protected:
    WPSManager& walker() { return component<WPSManager>("Walker"); }
    Collider& stop(const char* name) { return component<Collider>(std::string("Walk/") + name); }
    Transform& stop_transform(const char* name) { return object(std::string("Walk/") + name).transform(); }
};

TEST_F(PeopleTest, StartsForTheEditorsWaypoint) {
    load("TrafficLoop", [&] { walker().i = 1; });
    EXPECT_EQ(walker().Target.get(), &stop_transform("B"));
}

TEST_F(PeopleTest, StartingAtTheLastWaypointTheFirstContactLeadsToWaypointZero) {
    load("TrafficLoop", [&] { walker().i = 2; });
    walker().on_trigger_enter(stop("C"));
    EXPECT_EQ(walker().i, 0);
    EXPECT_EQ(walker().Target.get(), &stop_transform("A"));
}

TEST_F(PeopleTest, EachWaypointContactMovesOnAndOnlyWaypointsCount) {
    load("TrafficLoop");
    const int expected[] = {1, 2, 0, 1};
    for (int e : expected) {
        walker().on_trigger_enter(stop("A"));  // whichever waypoint it is: any "WP" contact moves on
        EXPECT_EQ(walker().i, e);
    }
    walker().on_trigger_enter(component<Collider>("Exit"));
    EXPECT_EQ(walker().i, 1);
}

TEST_F(PeopleTest, WalksAtEightUnitsASecondFacingItsWaypoint) {
    load("TrafficLoop");
    Transform& t = object("Walker").transform();
    Vec3 from = t.position();
    advance(0.5);
    EXPECT_NEAR(glm::length(t.position() - from), 4.0f, 0.15f);
    Vec3 to_a = stop_transform("A").position() - t.position();
    EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(to_a)), 1.0f, 1e-4f);
}

TEST_F(PeopleTest, WalksTheTriangleRoundAndRound) {
    load("TrafficLoop");
    int changes = 0, last = walker().i;
    for (int k = 0; k < 60 * 30; ++k) {  // 30 s: 240 units, over three rounds of about 63
        w.frame(kDt);
        if (walker().i != last) ++changes, last = walker().i;
    }
    EXPECT_GE(changes, 10);
    // Never far from its triangle (x -56..-40, z 0..24).
    Vec3 p = object("Walker").transform().position();
    EXPECT_GE(p.x, -58.0f);
    EXPECT_LE(p.x, -38.0f);
    EXPECT_GE(p.z, -2.0f);
    EXPECT_LE(p.z, 26.0f);
}

TEST_F(PeopleTest, TheTargetVolumeTakesPeopleOutAndNothingElse) {
    load("TrafficLoop");
    TargetEntered& target = component<TargetEntered>("Exit");
    target.on_trigger_enter(component<Collider>("Car"));  // tagged "danger"
    EXPECT_TRUE(shown("Car"));
    log_clear();
    target.on_trigger_enter(component<Collider>("Walker"));
    EXPECT_FALSE(shown("Walker"));
    EXPECT_EQ(lines_starting("Walker"), std::vector<std::string>{"Walker (CapsuleCollider)"});
}

TEST_F(PeopleTest, AWalkerReachingTheTargetVolumeLeaves) {
    load("TrafficLoop");
    object("Exit").transform().set_position({-40, 1, 12});  // on the way from A to B
    advance(6.0);
    EXPECT_FALSE(shown("Walker"));
    EXPECT_TRUE(log_contains("Walker (CapsuleCollider)"));
}

}  // namespace
}  // namespace furrow
