// The tractor as the game ships it (assets/prefabs/tractor.json), driven through the stored
// controls like the on-screen pedals drive it: top speed, pulling away, stopping, turning circle,
// staying upright at full lock and over a bumpy field, and sitting still at the 0.02 s step.
//
// The tuning these tests hold (measured on flat ground): about 25 km/h flat out, 0-20 km/h in
// about 3.4 s (20 m in the first 5 s), 2.8 m to a standstill from top speed on full brake and
// 7 s (24 m) off the pedal, an 8 m turning circle at walking pace, 10.5 km/h in reverse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_standard_input.hpp"
#include "platform/vehicles/wheel_collider.hpp"
#include "platform/vehicles/vehicle_scene.hpp"

namespace furrow {
namespace {

using vehicle_test::kStep;
using vehicle_test::on_flat_ground;
using vehicle_test::steps_in;
using vehicle_test::VehicleScene;

constexpr float kKmh = 3.6f;
const char* const kTractor = R"({"name": "Tractor", "prefab": "tractor", "position": [0, 0.05, 0]})";

struct Tractor {
    VehicleScene scene;
    GameObject& object;
    VehicleController& controller;
    RigidBody& body;

    explicit Tractor(const std::string& objects = on_flat_ground(kTractor))
        : scene(objects),
          object(scene.find("Tractor")),
          controller(*object.get_component<VehicleController>()),
          body(*object.get_component<RigidBody>()) {
        scene.run(1.0f);  // settles on its springs
    }
    Vec3 position() const { return object.transform().position(); }
    void pedal(float race) { scene.world().prefs().set_float("race", race); }
    void steer(float move) { scene.world().prefs().set_float("move", move); }
    /// Holds a speed with the pedal, as a player would.
    void cruise(float speed) { pedal(controller.speed() < speed ? 1.0f : 0.0f); }
};

TEST(Tractor, TopSpeedIsAbout25KmhOnFlatGround) {
    Tractor t;
    t.pedal(1.0f);
    t.scene.run(15.0f);
    float slowest = 1e9f, fastest = 0.0f;
    t.scene.run(3.0f, [&] {
        slowest = std::min(slowest, t.controller.speed());
        fastest = std::max(fastest, t.controller.speed());
    });
    EXPECT_GT(slowest * kKmh, 24.0f);
    EXPECT_LT(fastest * kKmh, 26.5f);
    EXPECT_NEAR(t.position().x, 0.0f, 0.05f);  // straight on
}

TEST(Tractor, PullsAwayLikeAFarmMachine) {
    Tractor t;
    Vec3 start = t.position();
    t.pedal(1.0f);
    float to_20 = -1.0f, elapsed = 0.0f;
    t.scene.run(5.0f, [&] {
        elapsed += kStep;
        if (to_20 < 0.0f && t.controller.speed() * kKmh >= 20.0f) to_20 = elapsed;
    });
    EXPECT_GT(to_20, 2.5f);
    EXPECT_LT(to_20, 4.5f);
    float driven = glm::length(t.position() - start);
    EXPECT_GT(driven, 16.0f);
    EXPECT_LT(driven, 24.0f);
}

// Full brake from top speed ("race" = -1 while rolling forward) stops it within a few metres,
// without lifting it off its wheels.
TEST(Tractor, StopsWithinAFewMetresOnFullBrake) {
    Tractor t;
    t.pedal(1.0f);
    t.scene.run(12.0f);
    ASSERT_GT(t.controller.speed() * kKmh, 24.0f);
    t.pedal(-1.0f);
    Vec3 from = t.position();
    float stop = -1.0f, lowest_up = 1.0f;
    t.scene.run(3.0f, [&] {
        lowest_up = std::min(lowest_up, t.object.transform().up().y);
        if (stop < 0.0f && t.controller.speed() <= 0.0f) stop = glm::length(t.position() - from);
    });
    EXPECT_GT(stop, 2.0f);
    EXPECT_LT(stop, 5.0f);
    EXPECT_GT(lowest_up, 0.98f);
}

TEST(Tractor, ReversesAtAbout11Kmh) {
    Tractor t;
    t.pedal(-1.0f);
    t.scene.run(8.0f);
    EXPECT_NEAR(-t.controller.speed() * kKmh, 10.5f, 0.8f);
}

// At walking pace on full lock it turns in about two and a half of its own lengths (3.6 m).
TEST(Tractor, TurnsInACircleOfAFewLengths) {
    Tractor t;
    t.steer(1.0f);
    t.scene.run(6.0f, [&] { t.cruise(2.0f); });
    Vec3 lo(1e9f), hi(-1e9f);
    t.scene.run(20.0f, [&] {
        t.cruise(2.0f);
        lo = glm::min(lo, t.position());
        hi = glm::max(hi, t.position());
    });
    float across_x = hi.x - lo.x, across_z = hi.z - lo.z;
    EXPECT_NEAR(across_x, across_z, 0.5f);  // a circle, not a drift
    EXPECT_GT(across_x, 6.0f);
    EXPECT_LT(across_x, 11.0f);
}

TEST(Tractor, StaysUprightOnFullLockAtTopSpeed) {
    Tractor t;
    t.pedal(1.0f);
    t.scene.run(10.0f);
    t.steer(1.0f);
    float lowest_up = 1.0f;
    t.scene.run(10.0f, [&] { lowest_up = std::min(lowest_up, t.object.transform().up().y); });
    EXPECT_GT(lowest_up, 0.95f);
    EXPECT_GT(t.controller.speed() * kKmh, 15.0f);
}

// Left alone on flat ground it does not creep, bounce or sink.
TEST(Tractor, SitsStillAtThePhysicsStep) {
    Tractor t;
    t.scene.run(1.0f);
    Vec3 rest = t.position();
    float worst_speed = 0.0f, worst_move = 0.0f;
    t.scene.run(5.0f, [&] {
        worst_speed = std::max(worst_speed, glm::length(t.body.velocity()));
        worst_move = std::max(worst_move, glm::length(t.position() - rest));
    });
    EXPECT_LT(worst_speed, 1e-3f);
    EXPECT_LT(worst_move, 1e-3f);
    EXPECT_NEAR(rest.y, 0.0f, 0.01f);  // its origin is on the ground under the wheelbase
}

// Its driver's controls switched off mid-drive (the machine left dynamic), it rolls to a stop
// rather than driving on with the torque it last had.
TEST(Tractor, SwitchedOffWhileDrivingItRollsToAStop) {
    Tractor t;
    t.pedal(1.0f);
    t.scene.run(5.0f);
    t.controller.set_enabled(false);
    t.object.get_component<VehicleStandardInput>()->set_enabled(false);
    t.scene.run(40.0f);  // on rolling resistance alone
    EXPECT_LT(std::fabs(t.controller.speed()), 0.05f);
}

// Off the pedal the engine holds it back: from top speed it is at a standstill within seconds.
TEST(Tractor, OffThePedalItSlowsToAStop) {
    Tractor t;
    t.pedal(1.0f);
    t.scene.run(12.0f);
    t.pedal(0.0f);
    float stopped_after = -1.0f, elapsed = 0.0f;
    t.scene.run(15.0f, [&] {
        elapsed += kStep;
        if (stopped_after < 0.0f && t.controller.speed() < 0.01f) stopped_after = elapsed;
    });
    EXPECT_GT(stopped_after, 4.0f);
    EXPECT_LT(stopped_after, 10.0f);
}

struct FieldCase {
    const char* name;
    float speed;        // m/s held with the pedal
    float weave;        // steering amplitude, -1..1
    float weave_period; // seconds
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class TractorOnAField : public testing::TestWithParam<FieldCase> {};

// A ploughed field: bumps of up to 16 cm a few metres apart, crossed at working speed weaving
// from side to side, and flat out straight on. It stays on its wheels.
TEST_P(TractorOnAField, DoesNotFlip) {
    const FieldCase& p = GetParam();
    Tractor t(R"({"name": "Tractor", "prefab": "tractor", "position": [0, 0.5, -80]})");
    GameObject* field = t.scene.world().create("Field");
    auto* ground = field->add_component<TerrainCollider>();
    ground->size = {200.0f, 200.0f};
    ground->columns = ground->rows = 201;
    ground->heights.resize(201 * 201);
    for (int r = 0; r < 201; ++r)
        for (int c = 0; c < 201; ++c) {
            float x = static_cast<float>(c) - 100.0f, z = static_cast<float>(r) - 100.0f;
            float two_pi = 6.2831853f;
            ground->heights[static_cast<std::size_t>(r * 201 + c)] =
                0.10f * std::sin(two_pi * x / 6.0f) * std::cos(two_pi * z / 4.5f) +
                0.06f * std::sin(two_pi * (0.7f * x + z) / 3.2f);
        }
    t.scene.run(1.0f);
    float lowest_up = 1.0f, elapsed = 0.0f, low = 1e9f, high = -1e9f;
    Vec3 start = t.position();
    t.scene.run(20.0f, [&] {
        elapsed += kStep;
        t.cruise(p.speed);
        t.steer(p.weave * std::sin(6.2831853f * elapsed / p.weave_period));
        lowest_up = std::min(lowest_up, t.object.transform().up().y);
        low = std::min(low, t.position().y);
        high = std::max(high, t.position().y);
    });
    EXPECT_GT(high - low, 0.1f);  // it did feel the bumps
    EXPECT_GT(lowest_up, 0.85f);
    EXPECT_GT(t.object.transform().up().y, 0.95f);
    EXPECT_GT(glm::length(t.position() - start), 0.6f * p.speed * 20.0f);  // still driving
}

INSTANTIATE_TEST_SUITE_P(Speeds, TractorOnAField,
                         testing::Values(FieldCase{"working_speed_weaving", 3.0f, 1.0f, 6.0f},
                                         FieldCase{"working_speed_straight", 3.0f, 0.0f, 1.0f},
                                         FieldCase{"flat_out_gentle_weave", 7.5f, 0.4f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
