// The traffic watch: quiet on the road episodes' and the traffic yard's traffic and people for a
// minute and a half of game time each at the desktop's frame time (the ten-minute run is
// bench/traffic_soak), and loud on a stuck car, a car off its road, two cars in one place, and a
// scene that ends under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_types.hpp"
#include "app/headless_game.hpp"
#include "app/traffic_watch.hpp"
#include "episodes/traffic.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDt = 1.0f / 60.0f;

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

class RoadTraffic : public ::testing::TestWithParam<const char*> {};

TEST_P(RoadTraffic, KeepsMovingOnItsRoadsWithoutAPileUp) {
    log_set_echo(false);
    register_game_types();
    HeadlessOptions options;
    options.dt = kDt;
    HeadlessGame game(options);
    ASSERT_EQ(enter_watched_scene(game, GetParam()), "");
    TrafficWatchReport report = watch_traffic(game, 90.0);
    SCOPED_TRACE(format_report(report));
    EXPECT_EQ(report.problems(), std::vector<std::string>{});
    EXPECT_FALSE(report.walkers.empty());
    for (const WatchedMover& v : report.vehicles) EXPECT_GE(v.laps, 1) << v.path;
    for (const WatchedMover& m : report.walkers) EXPECT_TRUE(m.gone || m.waypoints_reached >= 4) << m.path;
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoadTraffic, ::testing::Values("Episode4", "Episode5", "Episode6", "TrafficYard"));

// The small loop of tests/fixtures/garage: one car on a 20 m square, a walker on a triangle.
class TrafficWatchFaults : public ::testing::Test {
protected:
    TrafficWatchFaults() {
        log_set_echo(false);
        register_game_types();
        HeadlessOptions options;
        options.dt = kDt;
        options.asset_dir = FURROW_TEST_FIXTURES "/garage";
        game = std::make_unique<HeadlessGame>(options);
        EXPECT_EQ(game->enter_scene("TrafficLoop"), "");
    }
    Traffic& car() { return *game->world().find_first<Traffic>(); }
    /// Frames for `seconds` of game time, `each` before every frame.
    template <class Each>
    std::vector<std::string> watch(double seconds, Each each) {
        TrafficWatch w(game->world());
        for (double t = 0.0; t < seconds; t += kDt) {
            each();
            game->frame();
            w.sample(kDt);
        }
        return w.report().problems();
    }
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(TrafficWatchFaults, ACarThatStopsIsStuck) {
    car().speed = 0.0f;
    EXPECT_TRUE(mentions(watch(30.0, [] {}), "Car is stuck"));
}

TEST_F(TrafficWatchFaults, ACarPushedOffItsRouteLeftItsRoad) {
    int frame = 0;
    auto problems = watch(10.0, [&] {
        if (++frame == 60) car().transform().set_position(car().transform().position() + Vec3(6, 0, 0));
    });
    EXPECT_TRUE(mentions(problems, "Car left its road"));
}

TEST_F(TrafficWatchFaults, TwoCarsInOnePlaceAreAPileUp) {
    GameObject* second = game->world().create("SecondCar");
    second->transform().set_position(car().transform().position());
    Traffic* t = second->add_component<Traffic>();
    t->waypoints = car().waypoints;
    t->wheels = car().wheels;
    auto problems = watch(1.0, [] {});
    EXPECT_TRUE(mentions(problems, "Car and SecondCar came"));
}

TEST_F(TrafficWatchFaults, ASceneEndingUnderItIsSaid) {
    int frame = 0;
    auto problems = watch(2.0, [&] {
        if (++frame == 10) game->world().load_scene("Garage");
    });
    EXPECT_TRUE(mentions(problems, "TrafficLoop ended after"));
    EXPECT_TRUE(mentions(problems, "Garage loaded"));
}

}  // namespace
}  // namespace furrow
