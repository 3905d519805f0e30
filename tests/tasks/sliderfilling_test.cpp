// The progress bar: the fraction shown, what its first full state does per level (complete, or
// the next task with its message, the frozen game, the opened zone and the removed markers), that
// it does so once, and what a failed lookup leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "tasks/harvest_scene.hpp"

namespace furrow {
namespace {

constexpr const char* kWarehouse = "Good Job!\nDrop wheat collection  into the warehouse!";
constexpr const char* kPark = "Good Job!\nPark your machine on right place!";

class SliderfillingTest : public ::testing::Test, public HarvestScene {};

TEST_F(SliderfillingTest, ShowsTheFractionAndStaysOpenBelowFull) {
    load(2);
    bar().MaxValue = 50.0f;
    bar().currentValue = 49.99f;
    steps(1);
    EXPECT_NEAR(fill(), 49.99f / 50.0f, 1e-6);
    EXPECT_TRUE(bar().IsOnce);
    EXPECT_TRUE(shown("Panel"));
    EXPECT_FALSE(shown("NextTask"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

struct LevelCase {
    int level;
    const char* message;  // null: the full bar completes the level
};

class SliderfillingLevels : public ::testing::TestWithParam<LevelCase>, public HarvestScene {};

TEST_P(SliderfillingLevels, FullBarActsByTheStoredLevel) {
    const LevelCase& c = GetParam();
    load(c.level);
    EXPECT_EQ(bar().LevelNO, c.level);
    bar().currentValue = bar().MaxValue * 1.5f;  // over-full reads as full
    steps(1);

    EXPECT_FALSE(bar().IsOnce);
    EXPECT_FALSE(shown("Panel"));
    if (c.message) {
        EXPECT_EQ(message(), c.message);
        EXPECT_TRUE(shown("NextTask"));
        EXPECT_FLOAT_EQ(w.time().time_scale, 0.0001f);
        EXPECT_EQ(ad_requests(), 1);
        // The zone: direct children shown, the object's own boxes on, the child's box untouched.
        EXPECT_TRUE(shown("ParkingLot/Bay"));
        EXPECT_TRUE(shown("ParkingLot/Warehouse"));
        EXPECT_FALSE(shown("ParkingLot/Warehouse/Door"));
        for (BoxCollider* box : object("ParkingLot").get_components<BoxCollider>()) EXPECT_TRUE(box->enabled());
        EXPECT_FALSE(object("ParkingLot/Warehouse").get_component<BoxCollider>()->enabled());
        EXPECT_TRUE(w.find_all<MinimapMarker>().empty());
        EXPECT_EQ(w.find_path("FieldMarker", true), nullptr);
        EXPECT_FALSE(shown("Canvas/Win"));
    } else {
        EXPECT_EQ(message(), "");
        EXPECT_FALSE(shown("NextTask"));
        EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
        EXPECT_FALSE(shown("ParkingLot/Bay"));
        EXPECT_EQ(w.find_all<MinimapMarker>().size(), 2u);
        advance(2.1);  // UIHandler's win sequence
        EXPECT_TRUE(shown("Canvas/Win"));
    }
}

INSTANTIATE_TEST_SUITE_P(ByLevel, SliderfillingLevels,
                         ::testing::Values(LevelCase{0, kWarehouse}, LevelCase{1, kPark}, LevelCase{2, kPark},
                                           LevelCase{3, kPark}, LevelCase{4, nullptr}, LevelCase{5, kPark},
                                           LevelCase{6, kPark}, LevelCase{7, kPark}, LevelCase{8, nullptr},
                                           LevelCase{11, nullptr}, LevelCase{-1, nullptr}));

TEST_F(SliderfillingTest, FullStateIsHandledOnceEvenWhenThePanelComesBack) {
    load(2);
    bar().currentValue = bar().MaxValue;
    steps(1);
    ASSERT_EQ(ad_requests(), 1);
    // The dialog closed by the player; the panel shown again by other code; more progress.
    object("NextTask").set_active(false);
    w.time().time_scale = 1.0f;
    object("Panel").set_active(true);
    bar().currentValue += 100.0f;
    steps(5);
    EXPECT_FALSE(shown("NextTask"));
    EXPECT_TRUE(shown("Panel"));
    EXPECT_EQ(ad_requests(), 1);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(SliderfillingTest, MissingZoneEndsTheUpdateAndIsNotRetried) {
    load(3);
    w.destroy_now(&object("ParkingLot"));
    log_clear();
    bar().currentValue = bar().MaxValue;
    steps(1);
    EXPECT_FALSE(bar().IsOnce);
    EXPECT_TRUE(shown("NextTask"));  // the steps before the zone ran
    EXPECT_EQ(message(), kPark);
    EXPECT_EQ(ad_requests(), 0);     // the steps after it did not
    EXPECT_TRUE(shown("Panel"));
    steps(3);
    EXPECT_EQ(ad_requests(), 0);
}

TEST_F(SliderfillingTest, EachSceneLoadStartsAFreshBar) {
    load(2);
    bar().currentValue = bar().MaxValue;
    steps(1);
    ASSERT_FALSE(bar().IsOnce);
    w.time().time_scale = 0.0001f;
    load(2);
    EXPECT_TRUE(bar().IsOnce);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    EXPECT_TRUE(shown("Panel"));
}

}  // namespace
}  // namespace furrow
