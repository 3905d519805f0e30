// The trolley zone: the bar while the trolley is inside, and the hand-over from the truck to the
// farmer that every stay report starts, 0.4 s plus WaitTime later.

#include <gtest/gtest.h>

#include <string>

#include "helpers/scene_fixture.hpp"
#include "platform/log.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/image.hpp"
#include "platform/world.hpp"
#include "tasks/parking_manager.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one physics step a frame
constexpr float kInZone = 0.0f;
constexpr float kAway = -20.0f;

class ParkingManagerTest : public ::testing::Test, public SceneFixture {
protected:
    ParkingManagerTest() : SceneFixture(FURROW_TEST_FIXTURES "/parking", kStep) { load("Trolley"); }

    ParkingManager& zone() { return component<ParkingManager>("Zone"); }
    float fill() { return component<Image>("Canvas/TrolleyPanel/Fill").fill_amount(); }
    bool truck_frozen() { return component<RigidBody>("Truck").is_kinematic; }
    bool handed_over() { return shown("Farmer"); }

    /// Puts the trolley at z and runs one physics step.
    void move_trolley(float z) {
        object("Trolley").transform().set_position({0, 0, z});
        w.frame(kStep);
    }
    /// Runs steps until `done` holds; the scaled time that took, or -1 past `limit`.
    template <class Pred>
    double time_until(Pred done, double limit) {
        double start = w.time().time;
        while (w.time().time - start < limit) {
            w.frame(kStep);
            if (done()) return w.time().time - start;
        }
        return -1.0;
    }

    /// The switches of a finished hand-over.
    void expect_handed_over() {
        EXPECT_TRUE(truck_frozen());
        EXPECT_TRUE(shown("Farmer"));
        EXPECT_TRUE(shown("FarmerCamera"));
        EXPECT_FALSE(shown("Truck/TruckCamera"));
        EXPECT_TRUE(shown("Canvas/SackButton"));
        EXPECT_FALSE(shown("Canvas/DriveControls"));
        EXPECT_FALSE(shown("Canvas/Both")) << "the hide list comes after the show list";
        EXPECT_FALSE(shown("Canvas/TrolleyPanel"));
    }
};

class TrolleyVisitTest : public ParkingManagerTest, public ::testing::WithParamInterface<float> {};

// A short visit with one stay report hands over 0.4 s + WaitTime after it (1.4 s by default).
TEST_P(TrolleyVisitTest, OneStayReportHandsOverAfterTheDelays) {
    const float wait = GetParam();
    zone().WaitTime = wait;

    move_trolley(kInZone);  // enter
    EXPECT_TRUE(shown("Canvas/TrolleyPanel"));
    move_trolley(kInZone);  // the one stay report
    EXPECT_NEAR(fill(), 1.1f / 10.0f, 1e-5f);
    move_trolley(kAway);  // leave
    EXPECT_FALSE(shown("Canvas/TrolleyPanel"));

    double frozen = time_until([&] { return truck_frozen(); }, 3.0);
    EXPECT_FALSE(handed_over());
    double handed = time_until([&] { return handed_over(); }, 5.0);
    // Times from the stay report; a float sum a hair short of a wait takes one step more.
    EXPECT_NEAR(frozen + kStep, 0.4 + 0.5 * kStep, 0.6 * kStep);
    EXPECT_NEAR(frozen + handed + kStep, 0.4 + wait + 0.5 * kStep, 0.6 * kStep);
    expect_handed_over();
}

INSTANTIATE_TEST_SUITE_P(WaitTimes, TrolleyVisitTest, ::testing::Values(1.0f, 2.5f));

TEST_F(ParkingManagerTest, EveryStayFillsTheBarAndRepeatsTheHandOver) {
    move_trolley(kInZone);
    for (int i = 0; i < 20; ++i) move_trolley(kInZone);
    EXPECT_NEAR(zone().barValue, 3.0f, 1e-4f);
    EXPECT_NEAR(fill(), 0.3f, 1e-5f);

    steps(52);  // 1.4 s (70 steps) after the first stay, and a step to spare
    expect_handed_over();

    // The trolley is still inside: later hand-overs switch the same objects again.
    object("Canvas/DriveControls").set_active(true);
    object("Farmer").set_active(false);
    steps(3);
    EXPECT_FALSE(shown("Canvas/DriveControls"));
    EXPECT_TRUE(shown("Farmer"));
}

TEST_F(ParkingManagerTest, OnlyTheTrolleyCounts) {
    // The truck stands partly in the zone from the start with its own, untagged collider.
    steps(100);
    EXPECT_FALSE(shown("Canvas/TrolleyPanel"));
    EXPECT_FALSE(truck_frozen());
    EXPECT_FALSE(handed_over());
    EXPECT_FLOAT_EQ(zone().barValue, 1.0f);
}

TEST_F(ParkingManagerTest, WaitforParkingFillsTheBarAndHandsOver) {
    zone().WaitforParking();
    EXPECT_NEAR(zone().barValue, 1.1f, 1e-5f);
    EXPECT_FLOAT_EQ(fill(), 1.0f) << "the bar shows full";
    EXPECT_TRUE(log_contains("Stoped here"));
    EXPECT_NEAR(time_until([&] { return handed_over(); }, 3.0), 1.4 + 0.5 * kStep, 0.6 * kStep);
    expect_handed_over();
}

}  // namespace
}  // namespace furrow
