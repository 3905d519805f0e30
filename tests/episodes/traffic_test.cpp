// Traffic: the turn toward the waypoint bounded by 2 radians a second, the wheels, the waypoint
// triggers and the end of the lap in scaled time, and a car driving its loop lap after lap.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "episodes/traffic.hpp"
#include "garage_fixture.hpp"
#include "platform/physics/collider.hpp"

namespace furrow {
namespace {

float degrees_between(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// How far a point is from the edges of the square 0..side × 0..side, inside or out.
float distance_to_square_edge(float x, float z, float side) {
    auto to_segment = [](float px, float pz, float ax, float az, float bx, float bz) {
        float vx = bx - ax, vz = bz - az;
        float u = std::clamp(((px - ax) * vx + (pz - az) * vz) / (vx * vx + vz * vz), 0.0f, 1.0f);
        return std::hypot(px - ax - u * vx, pz - az - u * vz);
    };
    return std::min({to_segment(x, z, 0, 0, 0, side), to_segment(x, z, 0, side, side, side),
                     to_segment(x, z, side, side, side, 0), to_segment(x, z, side, 0, 0, 0)});
}

class TrafficTest : public GarageFixture {
protected:
    Traffic& car() { return component<Traffic>("Car"); }
    Collider& waypoint(int k) { return component<Collider>("Route/WP" + std::to_string(k)); }
    /// Which waypoints are shown, WP0 first.
    std::vector<bool> shown_waypoints() {
        std::vector<bool> out;
        for (int k = 0; k < 4; ++k) out.push_back(object("Route/WP" + std::to_string(k)).active_self());
        return out;
    }
};

// ---- driving -----------------------------------------------------------------------------------

class TrafficTurn : public TrafficTest, public ::testing::WithParamInterface<float> {};

TEST_P(TrafficTurn, MovesOnThenTurnsTowardTheWaypointByAtMostTwoRadiansASecond) {
    const float dt = GetParam();
    load("TrafficLoop");
    Transform& t = object("Car").transform();
    // Set off 50 m short of WP0 facing across the way to it, to the east: a quarter turn.
    t.set_position({0, 1, -30});
    t.set_rotation(quat_look_rotation(kRight));
    const float limit = glm::degrees(2.0f * dt);
    for (int k = 0; k < 5; ++k) {
        Vec3 before = t.forward(), from = t.position();
        w.frame(dt);
        EXPECT_NEAR(glm::length(t.position() - from), 5.0f * dt, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(t.position() - from), before), 1.0f, 1e-5f);  // along the old heading
        EXPECT_NEAR(degrees_between(before, t.forward()), limit, 0.01f);
        EXPECT_NEAR(t.up().y, 1.0f, 1e-4f);  // upright: the waypoint is at its height
    }
    // Once facing it, it goes straight at it.
    for (float t = 0.0f; t < 3.0f; t += dt) w.frame(dt);
    ASSERT_EQ(car().i, 0);
    Vec3 to_waypoint = object("Route/WP0").transform().position() - t.position();
    EXPECT_LT(degrees_between(t.forward(), to_waypoint), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TrafficTurn, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.1f));

TEST_F(TrafficTest, SpinsEachWheelBySpeedTimesItsRateAboutItsAxle) {
    load("TrafficLoop");
    const char* wheels[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    std::vector<Quat> before;
    for (const char* name : wheels)
        before.push_back(object(std::string("Car/Wheels/") + name).transform().local_rotation());
    frames(6);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(wheels[k]);
        Quat turn =
            glm::inverse(before[k]) * object(std::string("Car/Wheels/") + wheels[k]).transform().local_rotation();
        EXPECT_NEAR(quat_angle(Quat(1, 0, 0, 0), turn), 5.0f * 60.0f * kDt * 6.0f, 0.01f);
        EXPECT_NEAR(std::fabs(glm::normalize(Vec3(turn.x, turn.y, turn.z)).x), 1.0f, 1e-4f);  // about x
    }
}

TEST_F(TrafficTest, WithoutFourWheelsItStopsAtTheWheelsAndSaysWhy) {
    load("TrafficLoop");
    car().wheels.pop_back();
    Vec3 from = object("Car").transform().position();
    frames(1);
    EXPECT_GT(glm::length(object("Car").transform().position() - from), 0.0f);  // it still drives
    EXPECT_TRUE(log_contains("fewer than four wheels"));
}

// ---- the waypoints -----------------------------------------------------------------------------

TEST_F(TrafficTest, EachWaypointEnteredCountsOnceAndHides) {
    load("TrafficLoop");
    object("Car").transform().set_position({0, 1, -40});  // away from the route: only the calls below count
    car().on_trigger_enter(waypoint(0));
    EXPECT_EQ(car().i, 1);
    car().on_trigger_enter(waypoint(1));
    EXPECT_EQ(car().i, 2);
    EXPECT_EQ(shown_waypoints(), (std::vector<bool>{false, false, true, true}));
    // A trigger not tagged "P" is no waypoint.
    car().on_trigger_enter(component<Collider>("Exit"));
    EXPECT_EQ(car().i, 2);
    EXPECT_TRUE(shown("Exit"));
}

struct LapEndCase {
    float time_scale;
    double real_seconds_until_back;  // the 3 s are game time
};

class TrafficLapEnd : public TrafficTest, public ::testing::WithParamInterface<LapEndCase> {};

TEST_P(TrafficLapEnd, TheLastWaypointBringsTheFirstBackAtOnceAndTheRestThreeSecondsLater) {
    const LapEndCase& c = GetParam();
    load("TrafficLoop");
    object("Car").transform().set_position({0, 1, -40});
    car().speed = 0.0f;
    for (int k = 0; k < 4; ++k) car().on_trigger_enter(waypoint(k));
    EXPECT_EQ(car().i, 0);
    EXPECT_EQ(shown_waypoints(), (std::vector<bool>{true, false, false, false}));
    w.time().time_scale = c.time_scale;
    double start = w.time().real_time;
    while (w.time().real_time - start < c.real_seconds_until_back - 0.05) w.frame(kDt);
    EXPECT_EQ(shown_waypoints(), (std::vector<bool>{true, false, false, false}));
    while (w.time().real_time - start < c.real_seconds_until_back + 0.05) w.frame(kDt);
    EXPECT_EQ(shown_waypoints(), (std::vector<bool>{true, true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TrafficLapEnd,
                         ::testing::Values(LapEndCase{1.0f, 3.0}, LapEndCase{0.5f, 6.0}, LapEndCase{2.0f, 1.5}));

TEST_F(TrafficTest, PausedTimeHoldsTheWaypointsBack) {
    load("TrafficLoop");
    object("Car").transform().set_position({0, 1, -40});
    car().speed = 0.0f;
    for (int k = 0; k < 4; ++k) car().on_trigger_enter(waypoint(k));
    w.time().time_scale = 0.0f;
    frames(600);  // ten seconds of real time at a standstill
    EXPECT_EQ(shown_waypoints(), (std::vector<bool>{true, false, false, false}));
    w.time().time_scale = 1.0f;
    advance(3.1);
    EXPECT_EQ(shown_waypoints(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(TrafficTest, DrivesItsLoopLapAfterLapWithoutLeavingIt) {
    load("TrafficLoop");
    Transform& t = object("Car").transform();
    int targets_changed = 0, last = car().i;
    float farthest = 0.0f;
    for (int k = 0; k < 60 * 90; ++k) {  // a minute and a half: over four laps of 80 m at 5 m/s
        w.frame(kDt);
        if (car().i != last) ++targets_changed, last = car().i;
        Vec3 p = t.position();
        farthest = std::max(farthest, distance_to_square_edge(p.x, p.z, 20.0f));
        ASSERT_NEAR(p.y, 1.0f, 1e-3f);
    }
    EXPECT_GE(targets_changed, 16);
    EXPECT_LT(farthest, 3.0f);  // the turns overshoot a little, never more
}

}  // namespace
}  // namespace furrow
