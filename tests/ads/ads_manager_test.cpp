// The one ad object of a run: creation and survival, duplicates, and the removal of ads.

#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Runs the ad object inside whole worlds: a scene is loaded, frames are stepped by hand, and the
// static Instance(), its request counter and the log are then read. Tests on the fixture share its
// world and enter(), which must come before Instance() is used, since the ad object arrives with a
// scene. The AdsManagerWorld tests build a World themselves because one needs other assets and the
// other must outlive its world.
constexpr float kDt = 1.0f / 60.0f;

class AdsManagerTest : public ::testing::Test {
protected:
    // The world member is already constructed when this body runs, but the types are registered
    // before a test loads a scene. The cleared log lets log_contains() answer for this test alone.
    AdsManagerTest() {
        register_game_types();
        log_clear();
    }
    // The name check proves that the load took effect within the two frames. A failed ASSERT here
    // returns only from enter(), so the calling test still goes on.
    void enter(const char* scene) {
        w.load_scene(scene);
        w.frame(kDt);
        w.frame(kDt);
        ASSERT_EQ(w.active_scene().name(), scene);
    }
    World w;
};

TEST_F(AdsManagerTest, TheFirstAdObjectServesTheRunAndSurvivesSceneLoads) {
    enter("MainMenue");
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->game_object().scene(), &w.persistent_scene());
    // Two requests made before the scene changes give the counter a value that a fresh object
    // would not have; reading 2 at the end shows that the state was kept along with the pointer.
    first->ShowInterstitialAdsInCounter();
    first->ShowInterstitialAdsInCounter();

    // Each of these scenes holds its own ad object; those copies remove themselves.
    for (const char* scene : {"LevelSelection", "MainGameplay", "MainMenue"}) {
        enter(scene);
        EXPECT_EQ(AdsManager::Instance(), first) << scene;
        EXPECT_EQ(w.find_all<AdsManager>().size(), 1u) << scene;
    }
    EXPECT_EQ(first->interstitialRequests, 2);
}

// These make worlds of their own, one at a time.

TEST(AdsManagerWorld, ACopyInTheSameSceneRemovesItselfAndLeavesTheFirstsState) {
    register_game_types();
    World fixture_world(FURROW_TEST_FIXTURES "/core");
    fixture_world.load_scene("TwoAdObjects");
    fixture_world.frame(kDt);
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    first->ShowInterstitialAdsInCounter();
    fixture_world.frame(kDt);
    auto all = fixture_world.find_all<AdsManager>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(first->game_object().name(), "AdsManager");
    EXPECT_EQ(first->interstitialRequests, 1);
}

TEST(AdsManagerWorld, TheInstanceIsClearedWhenItsWorldEnds) {
    register_game_types();
    {
        // The inner block ends the world's life before the last check, which would otherwise still
        // see a live ad object.
        World inner;
        inner.load_scene("MainMenue");
        inner.frame(kDt);
        ASSERT_NE(AdsManager::Instance(), nullptr);
    }
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(AdsManagerTest, RequestsAreCountedAndLogged) {
    enter("MainMenue");
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_FALSE(ads.isAdsRemoved);
    ads.ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads.interstitialRequests, 1);
    // The log line tells the two turns apart: it is absent after request 1 and present after
    // request 2, while the counter rises both times.
    EXPECT_FALSE(log_contains("Showing interstitial ad")) << "the first request goes to IronSource";
    ads.ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads.interstitialRequests, 2);
    EXPECT_TRUE(log_contains("Showing interstitial ad")) << "the second goes to AppLovin";
}

TEST_F(AdsManagerTest, ARunStartingWithAdsRemovedIgnoresRequests) {
    log_set_echo(false);
    // Set before the scene loads, so the preference is already there when the ad object starts.
    w.prefs().set_int(kRemoveAds, 1);
    enter("MainMenue");
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_TRUE(ads.isAdsRemoved);
    ads.ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads.interstitialRequests, 0);
    EXPECT_FALSE(log_contains("Showing interstitial ad"));
    log_set_echo(true);
}

TEST_F(AdsManagerTest, HidingAllBannersBeforeAnyBannerRemovesAdsForTheRun) {
    enter("MainMenue");
    AdsManager& ads = *AdsManager::Instance();
    ads.ShowAdmobBanner();
    // Hiding a single banner type leaves the flag alone; only the later call for all types sets
    // it.
    ads.HideAdmobBannerAd();
    EXPECT_FALSE(ads.isAdsRemoved);
    ads.HideAllTypeOfBannerAds();
    EXPECT_TRUE(ads.isAdsRemoved);
    ads.ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads.interstitialRequests, 0);
    enter("LevelSelection");
    EXPECT_TRUE(AdsManager::Instance()->isAdsRemoved) << "a copy in the next scene changes nothing";
}

TEST_F(AdsManagerTest, TheLevelsRequestsAreIgnoredOnceAdsAreRemoved) {
    w.prefs().set_int(kRemoveAds, 1);
    enter("MainGameplay");
    Component* ui = w.find("Canvas")->get_component("UIHandler");
    for (const char* button : {"PauseButtonPressed", "HelpDialogueInGamePlayButtonPressed", "GameComplete", "TimeOver"})
        ASSERT_TRUE(call_method(*ui, button)) << button;
    EXPECT_EQ(AdsManager::Instance()->interstitialRequests, 0);
}

}  // namespace
}  // namespace furrow
