// The banner: AdMob's, the AppLovin fall-back when it fails, the show and hide calls of the menus,
// the removal of ads, and the Vanta Ads banner sequence.

#include "ads/ads_world.hpp"

namespace furrow {
namespace {

class AdBanner : public AdsWorld {};

TEST_F(AdBanner, TheAdMobBannerShowsWhenItsLoadedEventArrivesBetweenFrames) {
    w.load_scene("Ads");
    w.frame(kDt);  // the ad object starts and asks for the banner
    ASSERT_NE(ads().bannerView, 0);
    EXPECT_FALSE(net("AdMob").BannerVisible) << "the event is not handled inside the request";
    w.frame(kDt);
    EXPECT_TRUE(net("AdMob").BannerVisible);
    EXPECT_EQ(net("AdMob").BannerPlacement, "ca-app-pub-3333333333333333/3333333333");
    EXPECT_EQ(ads().bannerNetwork_id, 0);
    EXPECT_TRUE(log_contains("ad shown: AdMob banner ca-app-pub-3333333333333333/3333333333"));
}

TEST_F(AdBanner, TheMenusShowAndHideTheAdMobBanner) {
    enter("Ads");
    SimulatedAdNetwork& admob = net("AdMob");
    ads().HideAdmobBannerAd();
    EXPECT_FALSE(admob.BannerVisible);
    ads().ShowAdmobBanner();
    EXPECT_TRUE(admob.BannerVisible);
    EXPECT_EQ(admob.BannersShown, 2);
    ads().DestroyAdmobBannerAd();
    EXPECT_FALSE(admob.BannerVisible);
    EXPECT_EQ(ads().bannerView, 0);
    ads().ShowAdmobBanner();
    ads().DestroyAdmobBannerAd();
    EXPECT_FALSE(admob.BannerVisible) << "nothing once it is gone";
}

TEST_F(AdBanner, AFailedAdMobBannerHandsTheBannerToAppLovinForTheRun) {
    enter("AdsBannerFails");
    SimulatedAdNetwork& admob = net("AdMob");
    SimulatedAdNetwork& applovin = net("AppLovin");
    EXPECT_EQ(ads().bannerNetwork_id, 1);
    EXPECT_TRUE(applovin.BannerVisible);
    EXPECT_TRUE(log_contains("Showing banner ad"));
    EXPECT_TRUE(log_contains("ad shown: AppLovin banner"));
    // The menus' calls address the AdMob banner alone: the AppLovin one stays on screen.
    ads().ShowAdmobBanner();
    ads().HideAdmobBannerAd();
    EXPECT_TRUE(applovin.BannerVisible);
    EXPECT_FALSE(admob.BannerVisible);
    EXPECT_EQ(admob.BannersShown, 0);
    ads().HideAllTypeOfBannerAds();
    EXPECT_FALSE(applovin.BannerVisible);
    EXPECT_TRUE(ads().isAdsRemoved);
}

TEST_F(AdBanner, HidingEveryBannerRemovesAdsAndNoBannerComesBack) {
    enter("Ads");
    ads().HideAllTypeOfBannerAds();
    EXPECT_FALSE(net("AdMob").BannerVisible);
    ads().ShowAdmobBanner();
    ads().ShowAppLovinBanner();
    ads().ShowVantaBanner();
    advance(1.0);
    for (const char* n : {"AdMob", "AppLovin", "VantaAds"}) EXPECT_FALSE(net(n).BannerVisible) << n;
}

TEST_F(AdBanner, ABannerLoadEndingAfterTheRemovalShowsNothing) {
    w.load_scene("Ads");
    w.frame(kDt);
    ads().HideAllTypeOfBannerAds();  // before the loaded event arrives
    w.frame(kDt);
    EXPECT_FALSE(net("AdMob").BannerVisible);
}

// The Vanta Ads placement is tested at 0, 0.5, … 9.5 s; the sequence gives up at 10 s.
struct VantaBannerCase {
    double fills_at;  // when the placement becomes ready
    bool shown;
};
std::ostream& operator<<(std::ostream& os, const VantaBannerCase& c) { return os << "ready at " << c.fills_at << " s"; }

class VantaBanner : public AdBanner, public ::testing::WithParamInterface<VantaBannerCase> {};

TEST_P(VantaBanner, TestsTwentyTimesHalfASecondApart) {
    enter("AdsNoneReady");
    ads().ShowVantaBanner();
    advance(GetParam().fills_at);
    net("VantaAds").Fill = "always";
    advance(10.5 - GetParam().fills_at);
    EXPECT_EQ(net("VantaAds").BannerVisible, GetParam().shown);
    EXPECT_EQ(ads().running_sequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fills, VantaBanner,
                         ::testing::Values(VantaBannerCase{0.25, true}, VantaBannerCase{9.4, true},
                                           VantaBannerCase{9.6, false}));

TEST_F(AdBanner, TheVantaBannerSequenceEndsTenSecondsAfterItStarted) {
    enter("AdsNoneReady");
    ads().ShowVantaBanner();
    advance(9.95);
    EXPECT_EQ(ads().running_sequences(), 1u);
    advance(0.1);
    EXPECT_EQ(ads().running_sequences(), 0u);
    EXPECT_EQ(net("VantaAds").BannersShown, 0);
}

}  // namespace
}  // namespace furrow
