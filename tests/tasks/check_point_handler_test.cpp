// The checkpoint route: a truck with two colliders (cab and trolley) touching checkpoints in any
// order; the counter, the guidance markers, and the completions from the fifth on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "helpers/outcome_calls.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"
#include "tasks/check_point_handler.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one physics step a frame
constexpr int kCheckpoints = 7;

class CheckPointHandlerTest : public ::testing::Test, public SceneFixture {
protected:
    CheckPointHandlerTest() : SceneFixture(FURROW_TEST_FIXTURES "/parking", kStep) {}

    /// Loads the route; `counter` is the start value the editor gives.
    void load(int counter = 0) {
        SceneFixture::load("Route", [&] { handler().Counter = counter; });
    }

    CheckPointHandler& handler() { return component<CheckPointHandler>("Truck"); }
    int completions() { return completion_calls(); }
    /// Indices of the checkpoints whose marker is on.
    std::vector<int> markers_on() {
        std::vector<int> on;
        for (int i = 0; i < kCheckpoints; ++i)
            if (object("CP" + std::to_string(i)).get_component<MinimapMarker>()->active) on.push_back(i);
        return on;
    }

    void put_truck(float x) {
        object("Truck").transform().set_position({x, 0, 0});
        w.frame(kStep);
    }
    /// Drives the truck through checkpoint i in half-metre steps, so that both of its colliders
    /// pass the checkpoint, then parks it in the gap after it.
    void drive_through(int i) {
        float centre = 10.0f * static_cast<float>(i + 1);
        for (float x = centre - 3.0f; x <= centre + 3.0f; x += 0.5f) put_truck(x);
        put_truck(centre + 5.0f);
    }
};

struct RouteCase {
    const char* name;
    int start;
    std::vector<int> counters;     // Counter after each counted checkpoint
    std::vector<int> completions;  // completions so far after each
};

class CheckPointRouteTest : public CheckPointHandlerTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CheckPointRouteTest, CountsCheckpointsInAnyOrderAndMovesTheGuidance) {
    const RouteCase& c = GetParam();
    load(c.start);
    EXPECT_EQ(markers_on(), std::vector<int>{c.start});

    const int order[] = {3, 0, 6, 1, 5, 2, 4};  // not the route's order
    ASSERT_LE(c.counters.size(), std::size(order));
    for (std::size_t k = 0; k < c.counters.size(); ++k) {
        drive_through(order[k]);
        SCOPED_TRACE("visit " + std::to_string(k + 1));
        EXPECT_EQ(handler().Counter, c.counters[k]) << "two colliders through one checkpoint count once";
        EXPECT_EQ(completions(), c.completions[k]);
        EXPECT_EQ(markers_on(), std::vector<int>{c.counters[k]});
        EXPECT_FALSE(handler().istrigger);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartValues, CheckPointRouteTest,
    ::testing::Values(RouteCase{"FromZeroTheFifthCompletes", 0, {1, 2, 3, 4, 4, 4}, {0, 0, 0, 0, 1, 2}},
                      RouteCase{"FromThree", 3, {4, 4, 4}, {0, 1, 2}},
                      RouteCase{"FromFiveCountingEndsAtSix", 5, {6, 6, 6}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckPointHandlerTest, ACountedCheckpointCountsAgainOnlyAfterLeavingIt) {
    load();
    put_truck(10.0f);  // both colliders into CP0
    EXPECT_EQ(handler().Counter, 1);
    EXPECT_TRUE(handler().istrigger);
    put_truck(10.2f);
    EXPECT_EQ(handler().Counter, 1);
    put_truck(0.0f);
    EXPECT_FALSE(handler().istrigger);
    put_truck(10.0f);
    EXPECT_EQ(handler().Counter, 2) << "coming back after leaving counts";
}

TEST_F(CheckPointHandlerTest, GameComplateShowsTheEffectAndCompletes) {
    load();
    handler().GameComplate();
    EXPECT_TRUE(object("Sparkle").active_in_hierarchy());
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(handler().Counter, 0);
}

TEST_F(CheckPointHandlerTest, ARouteTooShortForTheCounterIsALoggedErrorNotACrash) {
    load();
    handler().Checkponits.resize(1);
    put_truck(10.0f);
    EXPECT_EQ(handler().Counter, 1) << "counted; the next marker is missing";
    EXPECT_TRUE(log_contains("Checkponits has no entry 1"));
}

}  // namespace
}  // namespace furrow
