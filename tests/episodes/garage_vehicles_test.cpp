// The garage's three vehicles as the game ships them (assets/prefabs/tractor.json, pickup.json,
// farm_truck.json), driven through the stored pedals and steer buttons as the episodes' on-screen
// controls drive them: each pulls away, tops out, turns and reverses in its own way, and has the
// points the follow camera looks for.
//
// Measured on flat ground at the 0.02 s step (the figures the bands below hold):
//   tractor     25 km/h flat out, 0-20 km/h in 3.4 s, an 8.3 m turning circle, 10.5 km/h reverse
//   pickup      47 km/h flat out, 0-20 km/h in 1.8 s, an 11.7 m turning circle, 14 km/h reverse
//   farm truck  36 km/h flat out, 0-20 km/h in 2.9 s, a 15.6 m turning circle, 12 km/h reverse

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_scene.hpp"

namespace furrow {
namespace {

using vehicle_test::kStep;
using vehicle_test::on_flat_ground;
using vehicle_test::VehicleScene;

constexpr float kKmh = 3.6f;

struct Machine {
    VehicleScene scene;
    GameObject& object;
    VehicleController& controller;

    explicit Machine(const std::string& prefab)
        : scene(on_flat_ground(R"({"name": "Machine", "prefab": ")" + prefab + R"(", "position": [0, 0.05, 0]})")),
          object(scene.find("Machine")),
          controller(*object.get_component<VehicleController>()) {
        scene.run(1.0f);  // settles on its springs
    }
    Vec3 position() const { return object.transform().position(); }
    void pedal(float race) { scene.world().prefs().set_float("race", race); }
    void steer(float move) { scene.world().prefs().set_float("move", move); }
    void cruise(float speed) { pedal(controller.speed() < speed ? 1.0f : 0.0f); }
};

struct Figures {
    float top_kmh = 0, to_20_seconds = -1, circle_metres = 0, reverse_kmh = 0;
    float lowest_up = 1;  // the lowest its up axis came cornering flat out
};

Figures measure(const std::string& prefab) {
    Figures f;
    {
        Machine m(prefab);
        m.pedal(1.0f);
        float elapsed = 0.0f;
        m.scene.run(25.0f, [&] {
            elapsed += kStep;
            if (f.to_20_seconds < 0.0f && m.controller.speed() * kKmh >= 20.0f) f.to_20_seconds = elapsed;
        });
        m.scene.run(3.0f, [&] { f.top_kmh = std::max(f.top_kmh, m.controller.speed() * kKmh); });
        EXPECT_NEAR(m.position().x, 0.0f, 0.1f) << prefab << " pulls to one side";
    }
    {
        Machine m(prefab);
        m.steer(1.0f);
        m.scene.run(6.0f, [&] { m.cruise(2.0f); });
        Vec3 lo(1e9f), hi(-1e9f);
        m.scene.run(30.0f, [&] {
            m.cruise(2.0f);
            lo = glm::min(lo, m.position());
            hi = glm::max(hi, m.position());
        });
        EXPECT_NEAR(hi.x - lo.x, hi.z - lo.z, 0.6f) << prefab << " drifts instead of turning in a circle";
        f.circle_metres = hi.x - lo.x;
    }
    {
        Machine m(prefab);
        m.pedal(-1.0f);
        m.scene.run(10.0f);
        f.reverse_kmh = -m.controller.speed() * kKmh;
    }
    {
        // Full lock at top speed: the steering narrows with speed, so it corners without rolling.
        Machine m(prefab);
        m.pedal(1.0f);
        m.scene.run(20.0f);
        m.steer(1.0f);
        m.scene.run(8.0f, [&] { f.lowest_up = std::min(f.lowest_up, m.object.transform().up().y); });
    }
    return f;
}

struct VehicleCase {
    const char* prefab;
    float top_lo, top_hi;          // km/h
    float to_20_lo, to_20_hi;      // seconds
    float circle_lo, circle_hi;    // metres across
    float reverse_lo, reverse_hi;  // km/h
};
std::ostream& operator<<(std::ostream& os, const VehicleCase& c) { return os << c.prefab; }

class GarageVehicle : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(GarageVehicle, DrivesOnTheStoredControlsWithItsOwnHandling) {
    const VehicleCase& c = GetParam();
    Figures f = measure(c.prefab);
    std::cout << c.prefab << ": " << f.top_kmh << " km/h flat out, 0-20 km/h in " << f.to_20_seconds << " s, "
              << f.circle_metres << " m turning circle, " << f.reverse_kmh << " km/h in reverse\n";
    EXPECT_GT(f.top_kmh, c.top_lo);
    EXPECT_LT(f.top_kmh, c.top_hi);
    EXPECT_GT(f.to_20_seconds, c.to_20_lo);
    EXPECT_LT(f.to_20_seconds, c.to_20_hi);
    EXPECT_GT(f.circle_metres, c.circle_lo);
    EXPECT_LT(f.circle_metres, c.circle_hi);
    EXPECT_GT(f.reverse_kmh, c.reverse_lo);
    EXPECT_LT(f.reverse_kmh, c.reverse_hi);
    EXPECT_GT(f.lowest_up, 0.95f);
}

TEST_P(GarageVehicle, HasThePointsTheFollowCameraLooksFor) {
    Machine m(GetParam().prefab);
    EXPECT_NE(m.object.transform().find("CoM"), nullptr);
    EXPECT_NE(m.object.transform().find("FPView"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Row, GarageVehicle,
                         ::testing::Values(VehicleCase{"tractor", 24, 26.5f, 2.5f, 4.5f, 6.5f, 10, 9.5f, 11.5f},
                                           VehicleCase{"pickup", 44, 49, 1.4f, 2.4f, 10, 13.5f, 13, 15.5f},
                                           VehicleCase{"farm_truck", 34, 37.5f, 2.3f, 3.5f, 14, 17.5f, 11, 13.5f}));

}  // namespace
}  // namespace furrow
