// Home: by level, the player or the horse arriving completes the level 5 s later and switches on
// the home camera; every other arrival does nothing, and each arrival schedules its own completion.

#include <gtest/gtest.h>

#include <string>

#include "helpers/outcome_calls.hpp"
#include "tasks/cart_yard.hpp"

namespace furrow {
namespace {

struct HomeCase {
    int level;
    const char* who;
    bool completes;
};

class Home : public ::testing::TestWithParam<HomeCase> {};

TEST_P(Home, ArrivalCompletesFiveSecondsLaterByLevel) {
    const HomeCase& c = GetParam();
    CartYard y(c.level);
    y.move(c.who, kHome);
    EXPECT_EQ(y.shown("HomeCamera"), c.completes);
    y.seconds(5.0 - 2 * kStep);  // the arrival came two steps ago
    EXPECT_EQ(y.outcomes_running(), 0u);
    y.steps(1);
    EXPECT_EQ(y.outcomes_running(), c.completes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ReachedHome, Home,
                         ::testing::Values(HomeCase{0, "Player", true}, HomeCase{1, "Player", true},
                                           HomeCase{2, "Player", false}, HomeCase{0, "Horse", false},
                                           HomeCase{1, "Horse", false}, HomeCase{2, "Horse", true},
                                           HomeCase{5, "Player", false}),
                         [](const auto& info) {
                             return std::string(info.param.who) + "Level" + std::to_string(info.param.level);
                         });

TEST(ReachedHomeTwice, EachArrivalSchedulesItsOwnCompletion) {
    CartYard y(0);
    y.move("Player", kHome);
    y.move("Player", kAway);
    y.move("Player", kHome);
    y.seconds(5.0);
    EXPECT_EQ(y.outcomes_running(), 1u) << "the level controller takes the first";
    EXPECT_EQ(ignored_outcome_calls("GameComplete"), 1);
}

}  // namespace
}  // namespace furrow
