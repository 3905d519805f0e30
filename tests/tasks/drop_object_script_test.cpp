// Sacks on foot: a pick takes up the next sack and moves the guidance to the destination; a drop
// counts at once and places the sacks 0.6 s later, freeing the hands and moving the guidance
// back; the drop count fed into the progress bar fills it with the last sack.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "levels/ui_handler.hpp"
#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"
#include "tasks/drop_object_script.hpp"
#include "tasks/pic_objec_script.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

class SackGoods : public ::testing::Test, public SceneFixture {
protected:
    SackGoods() : SceneFixture(FURROW_TEST_FIXTURES "/goods", kStep) {
        log_set_echo(false);
        w.prefs().set_int(kLevelNo, 9);  // a full bar completes the level
        load("Sacks");
    }
    bool marker(const std::string& name) { return object(name).get_component<MinimapMarker>()->active; }
    PicObjecScript& pick() { return *object("Pick").get_component<PicObjecScript>(); }
    DropObjectScript& drop() { return *object("Drop").get_component<DropObjectScript>(); }
    Sliderfilling& bar() { return component<Sliderfilling>("Canvas/BarPanel/Bar"); }
};

TEST_F(SackGoods, PickAndDropMoveTheSackAndTheGuidance) {
    pick().PicFunction();
    EXPECT_FALSE(pick().status);
    EXPECT_FALSE(shown("Pile/Sack0"));
    EXPECT_TRUE(shown("Hands/Carried0"));
    EXPECT_FALSE(shown("Canvas/PickButton"));
    EXPECT_FALSE(marker("PicableBoria"));
    EXPECT_TRUE(marker("DropableBoria"));

    object("Canvas/DropButton").set_active(true);  // as the carrier offers it at the destination
    drop().DropFunction();
    EXPECT_EQ(drop().dropcounter, 1);
    EXPECT_FALSE(shown("Canvas/DropButton"));
    EXPECT_FLOAT_EQ(bar().MaxValue, 2.0f);
    seconds(0.6 - kStep);
    EXPECT_FALSE(shown("Places/Placed0"));
    EXPECT_FALSE(pick().status);
    steps(1);
    EXPECT_TRUE(shown("Places/Placed0"));
    EXPECT_FALSE(shown("Hands/Carried0"));
    EXPECT_TRUE(pick().status);
    EXPECT_TRUE(marker("PicableBoria"));
    EXPECT_FALSE(marker("DropableBoria"));
}

TEST_F(SackGoods, TwoDropsWithinTheWaitCountTwoSacks) {
    pick().PicFunction();
    drop().DropFunction();
    seconds(0.2);
    drop().DropFunction();
    EXPECT_EQ(drop().dropcounter, 2);
    seconds(0.4);
    EXPECT_TRUE(shown("Places/Placed0"));
    EXPECT_TRUE(shown("Places/Placed1"));  // placed although only one was carried
}

TEST_F(SackGoods, TheDropCountFillsTheBarWithTheLastSack) {
    UIHandler& ui = *object("Canvas").get_component<UIHandler>();
    for (int sack = 1; sack <= 2; ++sack) {
        pick().PicFunction();
        drop().DropFunction();
        seconds(0.6);
        drop().ShowProgressStatus();
        steps(1);
        EXPECT_FLOAT_EQ(bar().currentValue, static_cast<float>(sack));
        EXPECT_EQ(ui.running_sequences(), sack == 2 ? 1u : 0u) << "after sack " << sack;
    }
}

TEST_F(SackGoods, PickBeforeItsFirstFrameCountFromZero) {
    EXPECT_EQ(PicObjecScript::counter, 0);
    EXPECT_TRUE(pick().status);
}

}  // namespace
}  // namespace furrow
