// Fruit plots: the horse entering a plot offers that plot's fruit while it is still there, a
// press moves it onto the cart, and the pomegranate marks the cart full, whatever else is left.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "helpers/scene_fixture.hpp"
#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"
#include "tasks/cart_objeccts_manager.hpp"
#include "tasks/fruitmanager.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

struct Plot {
    const char* object;
    float x;
    const char* button;
    const char* fruit;  // under "Fruit" on the plot and under "cartL2" on the cart
    void (fruitmanager::*click)();
    bool fruitmanager::*flag;
};

const Plot kPlots[] = {
    {"BananaPlot", 0, "BananaButton", "Bananas", &fruitmanager::Bnanaclick, &fruitmanager::isbana},
    {"TomatoPlot", 10, "TomatoButton", "Tomatoes", &fruitmanager::Tomatoclick, &fruitmanager::istomato},
    {"PineapplePlot", 20, "PineappleButton", "Pineapple", &fruitmanager::Pineappleclick, &fruitmanager::ispineappple},
    {"PomegranatePlot", 30, "PomegranateButton", "Pomegranates", &fruitmanager::Pomgranateclick,
     &fruitmanager::ispomgranate},
};

class FruitPlots : public ::testing::Test, public SceneFixture {
protected:
    FruitPlots() : SceneFixture(FURROW_TEST_FIXTURES "/goods", kStep) {
        log_set_echo(false);
        load("Fruit");
    }
    fruitmanager& plot(const Plot& p) { return component<fruitmanager>(p.object); }
    void move(const char* who, Vec3 at) {
        object(who).transform().set_position(at);
        steps(2);
    }
    /// Which pick buttons are shown, one letter per fruit in plot order ('-' hidden).
    std::string buttons() {
        std::string out;
        for (const Plot& p : kPlots) out += shown(std::string("Canvas/") + p.button) ? p.fruit[0] : '-';
        return out;
    }
};

TEST_F(FruitPlots, EachPlotOffersOnlyItsOwnFruitAndOnlyOnce) {
    const char* expected[] = {"B---", "BT--", "BTP-", "BTPP"};  // shown buttons stay until pressed
    for (std::size_t i = 0; i < std::size(kPlots); ++i) {
        const Plot& p = kPlots[i];
        move("Horse", {p.x, 1, 0});
        EXPECT_EQ(buttons(), expected[i]) << p.object;
        move("Horse", {p.x, 1, -30});
        EXPECT_EQ(buttons(), expected[i]) << "leaving " << p.object;
    }
    for (const Plot& p : kPlots) {
        (plot(p).*p.click)();
        EXPECT_FALSE(plot(p).*p.flag) << p.object;
        EXPECT_FALSE(shown(std::string("Fruit/") + p.fruit)) << p.object;
        EXPECT_TRUE(shown(std::string("cartL2/") + p.fruit)) << p.object;
        EXPECT_FALSE(shown(std::string("Canvas/") + p.button)) << p.object;
    }
    // Back at the banana plot after the bananas were picked: nothing offered.
    move("Horse", {0, 1, 0});
    EXPECT_EQ(buttons(), "----");
}

TEST_F(FruitPlots, OnlyTheHorseIsOfferedFruit) {
    for (const Plot& p : kPlots) move("Player", {p.x, 1, 0});
    EXPECT_EQ(buttons(), "----");
}

TEST_F(FruitPlots, ThePomegranateFirstMarksTheCartFullAndOpensTheDropZone) {
    move("Horse", {40, 1, 0});
    EXPECT_FALSE(shown("Canvas/DropButton"));
    move("Horse", {30, 1, 0});
    (plot(kPlots[3]).*kPlots[3].click)();
    EXPECT_TRUE(CartObjecctsManager::status);
    EXPECT_FALSE(object("PineapplePlot").get_component<MinimapMarker>()->active);
    EXPECT_TRUE(object("DropZone").get_component<MinimapMarker>()->active);
    EXPECT_TRUE(shown("Fruit/Bananas"));  // the others are still on their plots
    move("Horse", {40, 1, 0});
    EXPECT_TRUE(shown("Canvas/DropButton"));
}

}  // namespace
}  // namespace furrow
