// The cutting head meeting real stalks in the physics world: 0.8 per stalk against the bar's
// 200, the stalk removed 0.2 s after it entered (a quick re-entry counts again), the grain effect
// and the harvester's button.

#include <gtest/gtest.h>

#include "tasks/harvest_scene.hpp"

namespace furrow {
namespace {

class WheetCutterManagerTest : public ::testing::Test, public HarvestScene {};

TEST_F(WheetCutterManagerTest, BarMaximumComesFromTheHarvester) {
    load(0);
    EXPECT_FLOAT_EQ(bar().MaxValue, 200.0f);
}

// Stalks every 0.5 m, the head passing at 10 m/s: each stalk enters on its own.
TEST_F(WheetCutterManagerTest, TwoHundredFortyNineStalksFallShortAndTheNextFills) {
    load(0);
    for (int i = 0; i < 249; ++i) stalk(0.5f * static_cast<float>(i));
    drive(10.0f);
    advance(13.0);  // 124 m of stalks and a little beyond
    EXPECT_EQ(w.find_all_with_tag("wheet").size(), 0u);
    EXPECT_NEAR(bar().currentValue, 249 * 0.8f, 1e-3);
    EXPECT_LT(fill(), 1.0f);
    EXPECT_TRUE(bar().IsOnce);
    EXPECT_TRUE(shown("Panel"));
    EXPECT_FALSE(shown("NextTask"));

    stalk(object("Head").transform().position().x + 2.0f);
    advance(0.5);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_FALSE(shown("Panel"));
    EXPECT_TRUE(shown("NextTask"));
    EXPECT_EQ(message(), "Good Job!\nDrop wheat collection  into the warehouse!");
}

TEST_F(WheetCutterManagerTest, StalkReenteringBeforeItGoesCountsTwice) {
    load(0);
    stalk(0.0f);
    drive(10.0f);
    int guard = 0;
    while (w.find_all_with_tag("wheet").size() == 1 && cutter().IsIn && ++guard < 100) steps(1);
    ASSERT_FALSE(cutter().IsIn) << "the stalk never entered";
    while (!cutter().IsIn && ++guard < 100) steps(1);  // through and out the other side
    ASSERT_TRUE(cutter().IsIn);
    drive(-10.0f);  // straight back over it, well within 0.2 s
    steps(4);
    EXPECT_NEAR(bar().currentValue, 1.6f, 1e-6);
    advance(0.3);
    EXPECT_EQ(w.find_all_with_tag("wheet").size(), 0u);
    EXPECT_NEAR(bar().currentValue, 1.6f, 1e-6);
}

TEST_F(WheetCutterManagerTest, OtherTagsAreIgnored) {
    load(0);
    GameObject* rock = stalk(0.0f);
    rock->set_tag("Untagged");
    object("Canvas/CutBtn").set_active(true);
    drive(10.0f);
    advance(1.0);
    EXPECT_FLOAT_EQ(bar().currentValue, 0.0f);
    EXPECT_NE(w.find("Stalk"), nullptr);
    EXPECT_TRUE(cutter().IsIn);
    EXPECT_TRUE(shown("Canvas/CutBtn"));
}

// One stalk inside the resting head: entry at once, exit when the stalk is removed 0.2 s later. The effect shows 2 s after the entry, hides 3 s after the exit.
TEST_F(WheetCutterManagerTest, GrainEffectLagsTheContactsAndTheButtonHidesOnLeave) {
    load(0);
    ASSERT_TRUE(shown("Canvas/CutBtn"));
    stalk(-2.0f);
    steps(1);
    ASSERT_FALSE(cutter().IsIn);
    double entered = w.time().time;
    advance(0.25);  // the stalk is gone: its leave has been reported
    EXPECT_TRUE(cutter().IsIn);
    EXPECT_FALSE(shown("Canvas/CutBtn"));
    advance(entered + 1.9 - w.time().time);
    EXPECT_FALSE(shown("Grain"));
    advance(0.2);
    EXPECT_TRUE(shown("Grain"));
    advance(entered + 3.3 - w.time().time);
    EXPECT_FALSE(shown("Grain"));
}

}  // namespace
}  // namespace furrow
