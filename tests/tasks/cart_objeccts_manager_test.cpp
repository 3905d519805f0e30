// The horse cart's zones: three presses pick three items, the guidance moves to the drop zone,
// the drop zone accepts the horse only when the cart is full, the last drop completes the level
// 2 s later, levels 1 and 2 fade and move the items later, and a new level play starts afresh.

#include <gtest/gtest.h>

#include <string>

#include "platform/audio.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/screen_fader.hpp"
#include "tasks/cart_yard.hpp"

namespace furrow {
namespace {

struct LevelCase {
    int level;
    bool fades;
};

class CartZones : public ::testing::TestWithParam<LevelCase> {
protected:
    CartYard y{GetParam().level};
    bool fades() const { return GetParam().fades; }

    /// One press of the pick button, and the time the items take to move.
    void pick() {
        y.zone("PickZone").PicFunction();
        if (fades()) y.seconds(0.5);
    }
    bool on_ground(int i) { return y.shown("Goods/Ground" + std::to_string(i)); }
    bool on_cart(int i) { return y.shown("cartL2/OnCart" + std::to_string(i)); }
    bool placed(int i) { return y.shown("Places/Placed" + std::to_string(i)); }

    /// All three items picked, and the horse at the drop zone.
    void load_up() {
        y.move("Horse", kPickZone);
        for (int i = 0; i < 3; ++i) pick();
        // The picks' fades are queued one after another; let them all run out.
        while (ScreenFader::find() && ScreenFader::find()->busy()) y.steps(1);
        y.move("Horse", kDropZone);
        ASSERT_TRUE(y.shown("Canvas/DropButton"));
    }
};

TEST_P(CartZones, ThreePressesPickThreeItemsThenTheDropZoneOpens) {
    // Before any pick the drop zone ignores the horse.
    y.move("Horse", kDropZone);
    EXPECT_FALSE(y.shown("Canvas/DropButton"));
    EXPECT_EQ(CartYard::lines_equal("helo hy"), 0);

    y.move("Horse", kPickZone);
    ASSERT_TRUE(y.shown("Canvas/PickButton"));
    for (int press = 1; press <= 3; ++press) {
        pick();
        EXPECT_EQ(CartObjecctsManager::counter, press);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(on_ground(i), i >= press) << "press " << press << ", item " << i;
            EXPECT_EQ(on_cart(i), i < press) << "press " << press << ", item " << i;
        }
        bool last = press == 3;
        EXPECT_EQ(CartObjecctsManager::status, last) << "press " << press;
        EXPECT_EQ(y.shown("Canvas/PickButton"), !last) << "press " << press;
        EXPECT_EQ(y.marker("PickZone").active, !last) << "press " << press;
        EXPECT_EQ(y.marker("DropZone").active, last) << "press " << press;
    }
    y.steps(1);
    if (fades()) {
        // The zone stays; only its box stops reporting the horse.
        ASSERT_NE(y.w.find("PickZone"), nullptr);
        EXPECT_FALSE(y.object("PickZone").get_component<BoxCollider>()->enabled());
    } else {
        EXPECT_EQ(y.w.find("PickZone"), nullptr);
    }
    EXPECT_EQ(CartYard::lines_equal("True"), 1);

    y.move("Horse", kDropZone);
    EXPECT_TRUE(y.shown("Canvas/DropButton"));
    EXPECT_EQ(CartYard::lines_equal("helo hy"), 1);
    y.move("Horse", kAway);
    EXPECT_FALSE(y.shown("Canvas/DropButton"));
    EXPECT_EQ(CartYard::lines_equal("dropexitt"), 2);  // the visit before the picks left too
}

TEST_P(CartZones, LeavingThePickZoneHidesItsButton) {
    y.move("Horse", kPickZone);
    pick();
    y.move("Horse", kAway);
    EXPECT_FALSE(y.shown("Canvas/PickButton"));
    EXPECT_EQ(CartYard::lines_equal("picexit"), 1);
    y.move("Horse", kPickZone);
    EXPECT_TRUE(y.shown("Canvas/PickButton"));  // back for the next item
}

TEST_P(CartZones, OnlyTheHorseOpensTheZones) {
    y.move("Player", kPickZone);
    EXPECT_FALSE(y.shown("Canvas/PickButton"));
}

TEST_P(CartZones, PicksFadeTheScreenAndMoveTheItemHalfASecondLater) {
    y.move("Horse", kPickZone);
    y.zone("PickZone").PicFunction();
    ScreenFader* fader = ScreenFader::find();
    if (!fades()) {
        EXPECT_EQ(fader, nullptr);
        EXPECT_TRUE(on_cart(0));
        return;
    }
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(CartObjecctsManager::counter, 1);  // counted at once
    y.seconds(0.48);
    EXPECT_GT(fader->alpha(), 0.9f);
    EXPECT_TRUE(on_ground(0));
    EXPECT_FALSE(on_cart(0));
    y.steps(1);
    EXPECT_FALSE(on_ground(0));
    EXPECT_TRUE(on_cart(0));
    EXPECT_FLOAT_EQ(fader->alpha(), 1.0f);  // held covered 0.5 s, then uncovered at once
    y.seconds(0.5);
    EXPECT_FLOAT_EQ(fader->alpha(), 0.0f);
}

TEST_P(CartZones, TheLastDropCompletesTheLevelTwoSecondsLater) {
    load_up();
    CartObjecctsManager& drop = y.zone("DropZone");
    // In the fading levels the items move 0.3 s after the press, under a cut to the fade colour.
    double lag = fades() ? 0.3 : 0.0;
    for (int press = 1; press <= 3; ++press) {
        drop.DropFunction();
        EXPECT_EQ(drop.dropcounter, press);
        if (fades()) {
            y.steps(1);
            EXPECT_FLOAT_EQ(ScreenFader::find()->alpha(), 1.0f);
            EXPECT_FALSE(placed(press - 1));
            y.seconds(lag - kStep);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(placed(i), i < press) << "drop " << press << ", item " << i;
            EXPECT_EQ(on_cart(i), i >= press) << "drop " << press << ", item " << i;
        }
    }
    auto& particle = *y.object("particle").get_component<ParticleSystem>();
    EXPECT_TRUE(particle.emission_enabled);
    EXPECT_EQ(y.object("particle").get_component<AudioSource>()->is_playing(), fades());
    EXPECT_FALSE(y.shown("Canvas/DropButton"));
    EXPECT_EQ(y.outcomes_running(), 0u);
    y.seconds(2.0 - kStep);
    EXPECT_EQ(y.outcomes_running(), 0u);
    y.steps(1);
    EXPECT_EQ(y.outcomes_running(), 1u);  // GameComplete has started the win sequence
    y.seconds(2.0);
    EXPECT_TRUE(y.shown("Canvas/Win"));
}

TEST_P(CartZones, ReplayingTheLevelStartsWithNothingPicked) {
    load_up();
    y.load();
    EXPECT_EQ(CartObjecctsManager::counter, 0);
    EXPECT_FALSE(CartObjecctsManager::status);
    y.move("Horse", kDropZone);
    EXPECT_FALSE(y.shown("Canvas/DropButton"));
    y.move("Horse", kPickZone);
    pick();
    EXPECT_TRUE(on_cart(0));
    EXPECT_FALSE(on_cart(1));
}

TEST_P(CartZones, AZoneLoadedLaterInTheSameLevelKeepsTheCount) {
    y.move("Horse", kPickZone);
    pick();
    pick();
    y.object("LateZone").set_active(true);
    y.steps(1);
    EXPECT_EQ(CartObjecctsManager::counter, 2);
    pick();
    EXPECT_TRUE(CartObjecctsManager::status);
}

INSTANTIATE_TEST_SUITE_P(Levels, CartZones,
                         ::testing::Values(LevelCase{0, false}, LevelCase{1, true}, LevelCase{2, true},
                                           LevelCase{5, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace furrow
