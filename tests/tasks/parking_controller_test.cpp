// The parking bay driven with a tractor whose four wheels (and a drawbar) carry "Vehicle"
// colliders: the stay timer per collider, restarts, the sprite, and the ending show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "helpers/outcome_calls.hpp"
#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/log.hpp"
#include "platform/ui/image.hpp"
#include "platform/world.hpp"
#include "tasks/parking_controller.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one physics step a frame
// Tractor positions along z: far away; the four wheels in the bay with the drawbar outside;
// pulled on so that the drawbar enters too.
constexpr float kAway = -20.0f;
constexpr float kParked = 0.0f;
constexpr float kDrawbarIn = 0.9f;

class ParkingControllerTest : public ::testing::Test, public SceneFixture {
protected:
    ParkingControllerTest() : SceneFixture(FURROW_TEST_FIXTURES "/parking", kStep) { load("Bay"); }

    ParkingController& bay() { return component<ParkingController>("Bay"); }
    float fill() { return component<Image>("Canvas/ParkingPanel/Fill").fill_amount(); }
    int completions() { return completion_calls(); }

    /// Puts the tractor at z and runs one physics step (its contacts are reported in it).
    void drive_to(float z) {
        object("Tractor").transform().set_position({0, 0, z});
        w.frame(kStep);
    }
    /// Runs steps until the level completes; the scaled time that took, or -1 past `limit`.
    double time_to_completion(double limit) {
        double start = w.time().time;
        int before = completions();
        while (w.time().time - start < limit) {
            w.frame(kStep);
            if (completions() > before) return w.time().time - start;
        }
        return -1.0;
    }
};

struct StayCase {
    const char* name;
    std::vector<std::string> untagged;  // wheels whose tag is taken away before parking
    bool with_bar;
    double completes_after;  // seconds of scaled time after the entry, < 0: never
};

class ParkingStayTest : public ParkingControllerTest, public ::testing::WithParamInterface<StayCase> {};

// Each tagged collider inside advances the timer once a step: four make 5 s of stay in 1.26 s
// (63 steps of 0.08 s); three never start it.
TEST_P(ParkingStayTest, StayTimerRunsOncePerTaggedColliderAndStep) {
    const StayCase& c = GetParam();
    for (const std::string& wheel : c.untagged) object("Tractor/" + wheel).set_tag("Untagged");
    if (!c.with_bar) bay().parkingBar.reset();

    drive_to(kParked);
    EXPECT_EQ(bay().triggerCounter, 4 - static_cast<int>(c.untagged.size())) << "the body collider is not counted";
    EXPECT_EQ(bay().isVehicleStayInParking, c.completes_after >= 0);

    double took = time_to_completion(8.0);
    if (c.completes_after < 0) {
        EXPECT_LT(took, 0.0);
        EXPECT_FLOAT_EQ(bay().currentStayTime, 0.0f);
        EXPECT_FALSE(shown("Canvas/ParkingPanel"));
        return;
    }
    EXPECT_NEAR(took, c.completes_after, 0.5 * kStep);
    EXPECT_FALSE(bay().isVehicleStayInParking);
    EXPECT_GE(bay().currentStayTime, bay().timeRequiredForParkingStay);
    EXPECT_FALSE(shown("Canvas/ParkingPanel")) << "the sprite panel goes at completion";
    EXPECT_TRUE(shown("Bay/LineLeft")) << "markings stay without the ending show";

    // Completed once only, although the tractor stays parked; the win dialog follows 2 s later.
    advance(2.1);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(shown("Canvas/Win"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParkingStayTest,
                         ::testing::Values(StayCase{"ThreeTagged", {"WheelRR"}, true, -1.0},
                                           StayCase{"FourTagged", {}, true, 1.26},
                                           StayCase{"FourTaggedWithoutBar", {}, false, 1.26}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParkingControllerTest, SpriteShowsTheStayWhileTiming) {
    drive_to(kParked);
    steps(25);  // 25 steps of four reports
    EXPECT_TRUE(shown("Canvas/ParkingPanel"));
    EXPECT_NEAR(bay().currentStayTime, 2.0f, 1e-4f);
    EXPECT_NEAR(fill(), 2.0f / 5.0f, 1e-5f);
}

TEST_F(ParkingControllerTest, AFifthColliderEnteringRestartsTheTimer) {
    drive_to(kParked);
    steps(50);
    ASSERT_NEAR(bay().currentStayTime, 4.0f, 1e-4f);

    drive_to(kDrawbarIn);
    ASSERT_EQ(bay().triggerCounter, 5);
    EXPECT_FLOAT_EQ(bay().currentStayTime, 0.0f);
    EXPECT_TRUE(bay().isVehicleStayInParking);
    // Five colliders now: 0.1 s of stay a step, so 5 s take 1 s from the restart (one step
    // more when the float sum falls just short of 5).
    EXPECT_NEAR(time_to_completion(3.0), 1.01, 0.6 * kStep);
}

TEST_F(ParkingControllerTest, LeavingHidesTheSpriteAndComingBackStartsFromZero) {
    drive_to(kParked);
    steps(50);  // 4 of 5 s
    drive_to(kAway);
    EXPECT_EQ(bay().triggerCounter, 0);
    EXPECT_FALSE(bay().isVehicleStayInParking);
    EXPECT_FALSE(shown("Canvas/ParkingPanel"));
    EXPECT_NEAR(bay().currentStayTime, 4.0f, 1e-4f) << "kept until the next qualifying entry";
    advance(1.0);
    EXPECT_EQ(completions(), 0);

    drive_to(kParked);
    EXPECT_FLOAT_EQ(bay().currentStayTime, 0.0f);
    EXPECT_NEAR(time_to_completion(3.0), 1.26, 0.5 * kStep);
}

TEST_F(ParkingControllerTest, AfterCompletionLeavingAndComingBackCallsTheCompletionAgain) {
    drive_to(kParked);
    ASSERT_GT(time_to_completion(3.0), 0.0);
    drive_to(kAway);
    drive_to(kParked);
    EXPECT_GT(time_to_completion(3.0), 0.0);
    EXPECT_EQ(completions(), 2);
    EXPECT_EQ(AdsManager::Instance()->interstitialRequests, 1) << "the level controller takes the first only";
}

TEST_F(ParkingControllerTest, EndingShowHoldsTheBrakeAndCompletesFiveSecondsLater) {
    bay().isPlayEndingAnimation = true;
    w.prefs().set_float(kBrake, 0.0f);
    drive_to(kParked);
    for (int i = 0; i < 100 && bay().isVehicleStayInParking; ++i) w.frame(kStep);
    ASSERT_FALSE(bay().isVehicleStayInParking);
    EXPECT_EQ(completions(), 0) << "the show comes before the completion";

    EXPECT_FLOAT_EQ(w.prefs().get_float(kBrake, 0.0f), 1.0f);
    EXPECT_FALSE(shown("Canvas/ParkingPanel"));
    EXPECT_FALSE(shown("Bay/LineLeft"));
    EXPECT_FALSE(shown("Bay/LineRight"));
    EXPECT_TRUE(shown("Bay")) << "only the bay's children go";
    EXPECT_FALSE(shown("Canvas/Controls"));
    EXPECT_TRUE(shown("Confetti"));

    // The handbrake button may release it meanwhile; the end of the show writes it again.
    w.prefs().set_float(kBrake, 0.0f);
    steps(245);  // 4.9 s
    EXPECT_EQ(completions(), 0);
    EXPECT_TRUE(shown("Confetti")) << "the effect plays for the whole show";
    EXPECT_NEAR(time_to_completion(1.0), 0.1, 0.5 * kStep);
    EXPECT_FLOAT_EQ(w.prefs().get_float(kBrake, 0.0f), 1.0f);
    EXPECT_FALSE(shown("Confetti"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    advance(2.1);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(shown("Canvas/Win"));
}

TEST_F(ParkingControllerTest, OtherTagsAreIgnored) {
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "Drawbar"})
        object(std::string("Tractor/") + wheel).set_tag("Player");
    drive_to(kParked);
    advance(2.0);
    drive_to(kAway);
    EXPECT_EQ(bay().triggerCounter, 0);
    EXPECT_EQ(completions(), 0);
}

}  // namespace
}  // namespace furrow
