// Hazards: every physics step the player, the horse or a mount spends in the hazard schedules
// one failure 3 s later, and none is cancelled by leaving (the level controller takes the first).

#include <gtest/gtest.h>

#include "helpers/outcome_calls.hpp"
#include "tasks/cart_yard.hpp"

namespace furrow {
namespace {

TEST(GameoverManager, EveryStepInTheHazardSchedulesAFailure) {
    CartYard y(2);
    y.object("Horse").transform().set_position(kRiver);
    y.seconds(1.0);  // 50 physics steps in the river
    y.object("Horse").transform().set_position(kAway);
    y.steps(2);
    long stays = CartYard::lines_equal("Horse");
    EXPECT_GE(stays, 48);
    EXPECT_LE(stays, 50);
    EXPECT_EQ(y.outcomes_running(), 0u);
    y.seconds(3.0);  // 4 s after entering: every failure has been called, none has ended yet
    EXPECT_EQ(ignored_outcome_calls("TimeOver"), stays - 1) << "the first failure decides the run";
    EXPECT_EQ(y.outcomes_running(), 1u);
    EXPECT_FALSE(y.shown("Canvas/Fail"));
    y.seconds(2.0);
    EXPECT_TRUE(y.shown("Canvas/Fail"));
}

TEST(GameoverManager, OnlyThePlayerTheHorseAndMountsCount) {
    struct Case {
        const char* tag;
        bool fails;
    };
    for (Case c : {Case{"Player", true}, Case{"Horse", true}, Case{"mount", true}, Case{"Untagged", false},
                   Case{"Vehicle", false}}) {
        CartYard y(0);
        y.object("Player").set_tag(c.tag);
        y.move("Player", kRiver);
        y.seconds(3.0);
        EXPECT_EQ(y.outcomes_running() > 0, c.fails) << c.tag;
    }
}

}  // namespace
}  // namespace furrow
