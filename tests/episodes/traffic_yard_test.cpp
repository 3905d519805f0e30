// The traffic yard (assets/scenes/TrafficYard.json) run headless for ten minutes of game time:
// every traffic vehicle keeps lapping its own loop (none stuck, none out of its lane, none
// running into another, also where a car and a tractor share a road a lane each way), the runners keep running, the
// people on the route through an exit leave, and one roadside set-up is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/game_types.hpp"
#include "episodes/people.hpp"
#include "episodes/traffic.hpp"
#include "platform/log.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDt = 1.0f / 30.0f;

// The distance from a point to a closed polyline, on the ground plane.
float distance_to_loop(const Vec3& p, const std::vector<Vec3>& loop) {
    float best = 1e9f;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        Vec2 a(loop[k].x, loop[k].z), b(loop[(k + 1) % loop.size()].x, loop[(k + 1) % loop.size()].z), q(p.x, p.z);
        Vec2 ab = b - a;
        float u = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + ab * u)));
    }
    return best;
}

struct Watched {
    Traffic* traffic;
    std::vector<Vec3> loop;  // its waypoints' world positions, in order
    int waypoints_passed = 0;
    int last_i = 0;
    float farthest = 0.0f;    // from its loop
    float longest_still = 0;  // seconds without reaching a waypoint
    float since_waypoint = 0;
};

TEST(TrafficYard, TenMinutesOfTrafficWithoutAStuckVehicleARoadLeftOrAPileUp) {
    log_set_echo(false);
    register_game_types();
    World w;
    w.load_scene("TrafficYard");
    w.frame(kDt);
    ASSERT_EQ(w.active_scene().name(), "TrafficYard");
    w.frame(kDt);

    std::vector<Watched> vehicles;
    for (Traffic* t : w.find_all<Traffic>()) {
        Watched v{t, {}};
        for (Transform* wp : t->waypoints->children()) v.loop.push_back(wp->position());
        v.last_i = t->i;
        vehicles.push_back(v);
    }
    ASSERT_EQ(vehicles.size(), 4u);
    std::vector<WPSManager*> walkers = w.find_all<WPSManager>();
    ASSERT_EQ(walkers.size(), 2u);

    float closest = 1e9f, lowest_up = 1.0f;
    const int frames = static_cast<int>(600.0f / kDt);
    for (int f = 0; f < frames; ++f) {
        w.frame(kDt);
        for (Watched& v : vehicles) {
            Transform& t = v.traffic->transform();
            v.farthest = std::max(v.farthest, distance_to_loop(t.position(), v.loop));
            lowest_up = std::min(lowest_up, t.up().y);
            v.since_waypoint += kDt;
            if (v.traffic->i != v.last_i) {
                ++v.waypoints_passed;
                v.last_i = v.traffic->i;
                v.longest_still = std::max(v.longest_still, v.since_waypoint);
                v.since_waypoint = 0;
            }
        }
        for (std::size_t a = 0; a < vehicles.size(); ++a)
            for (std::size_t b = a + 1; b < vehicles.size(); ++b)
                closest = std::min(closest, glm::length(vehicles[a].traffic->transform().position() -
                                                        vehicles[b].traffic->transform().position()));
    }
    for (const Watched& v : vehicles) {
        SCOPED_TRACE(object_path(v.traffic->game_object()));
        // A lap of the default loop is about 170 m: the tractor, at 5 m/s, laps about 17 times.
        EXPECT_GT(v.waypoints_passed, 12 * 15);
        EXPECT_LT(v.longest_still, 12.0f);  // the longest leg is a 44 m straight
        EXPECT_LT(v.farthest, 2.0f);        // its centre within its lane
    }
    EXPECT_GT(lowest_up, 0.999f);
    // The car and the tractor pass each other 6.5 m apart on the two-lane road; side by side
    // they would touch at under 2 m.
    EXPECT_GT(closest, 3.0f);

    // The runners loop on; the others ran through the exit and left.
    EXPECT_TRUE(w.find("Runners/Loop/Person"));
    EXPECT_FALSE(w.find("Leavers/Loop/Person"));
    EXPECT_TRUE(log_contains("Person (CapsuleCollider)"));
    int setups = 0;
    for (const char* s : {"Setups/HayStack", "Setups/FruitStall", "Setups/ParkedTrailer"})
        if (w.find(s)) ++setups;
    EXPECT_EQ(setups, 1);
}

}  // namespace
}  // namespace furrow
