// Road traffic as a hazard: a traffic car driving into the player's tractor ends the episode as a
// crash through the tractor's `collision`, as a hit on anything tagged "danger" does.

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/vehicles/vehicle_scene.hpp"

namespace furrow {
namespace {

using vehicle_test::on_flat_ground;
using vehicle_test::VehicleScene;

TEST(TrafficHazard, ACarDrivingIntoTheTractorIsACrash) {
    register_game_types();
    // The loop's car sets off at (0, 0, -15) eastwards; the tractor stands in its way, handbrake on.
    VehicleScene scene(on_flat_ground(
        R"({"name": "Loop", "prefab": "traffic_loop_car"},
           {"name": "Tractor", "prefab": "tractor", "tag": "Player", "position": [14, 0.05, -15], "rotation": [0, 90, 0],
            "components": [{"type": "collision"}]})"));
    World& w = scene.world();
    w.prefs().set_float(kBrake, 1.0f);
    w.prefs().set_string(kGameOver, "");
    scene.run(0.5f);
    EXPECT_EQ(w.prefs().get_string(kGameOver), "");  // on its way
    scene.run(2.0f);
    EXPECT_EQ(w.prefs().get_string(kGameOver), "Crashed");
    EXPECT_EQ(w.prefs().get_int(kEarning, -1), 0);
}

}  // namespace
}  // namespace furrow
