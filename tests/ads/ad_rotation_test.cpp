// The interstitial rotation: its order, the show sequences' waits and fall-through, the reloads,
// the removal of ads, start-up and the AdMob slots.

#include <filesystem>
#include <fstream>

#include "ads/ads_world.hpp"
#include "core/preference_keys.hpp"

namespace furrow {
namespace {

using Strings = std::vector<std::string>;

class AdRotation : public AdsWorld {};

TEST_F(AdRotation, WithEveryNetworkReadyRequestsFollowTheSevenSteps) {
    enter("Ads");
    // 4 s apart, so that every shown network has reloaded before its next turn.
    for (int i = 0; i < 8; ++i) {
        ads().ShowInterstitialAdsInCounter();
        advance(4.0);
    }
    EXPECT_EQ(served(), (Strings{"IronSource", "AppLovin", "AdMob", "IronSource", "AppLovin", "IronSource", "VantaAds",
                                 "IronSource"}));
    EXPECT_EQ(ads().currentAdCounter, 1);
    EXPECT_EQ(ads().interstitialRequests, 8);
    EXPECT_EQ(log_count("Showing interstitial ad"), 2) << "once at each AppLovin step";
}

TEST_F(AdRotation, AReadyNetworkShowsInsideTheCallAndReloadsThreeSecondsLater) {
    enter("Ads");
    SimulatedAdNetwork& iron = net("IronSource");
    EXPECT_EQ(iron.Loads, 1) << "pre-loaded at start";
    ads().ShowInterstitialAdsInCounter();
    EXPECT_EQ(iron.InterstitialsShown, 1) << "before any frame";
    EXPECT_TRUE(log_contains("ad shown: IronSource interstitial DefaultInterstitial"));
    EXPECT_FALSE(iron.ready("DefaultInterstitial")) << "a shown ad is used up";
    advance(2.95);
    EXPECT_EQ(iron.Loads, 1);
    advance(0.1);
    EXPECT_EQ(iron.Loads, 2);
    EXPECT_TRUE(iron.ready("DefaultInterstitial"));
}

// Each step tests its network 20 times, 0.1 s apart, and gives up 2 s after it began.
struct FallThroughCase {
    int start;           // currentAdCounter when the request comes
    int steps;           // steps tried before the chain ends
    int applovin_steps;  // of which AppLovin's, each logging "Showing interstitial ad"
};
std::ostream& operator<<(std::ostream& os, const FallThroughCase& c) { return os << "from step " << c.start; }

class FallThrough : public AdRotation, public ::testing::WithParamInterface<FallThroughCase> {};

TEST_P(FallThrough, WithNoNetworkReadyARequestVisitsTheRestOfTheRotation) {
    const FallThroughCase& c = GetParam();
    enter("AdsNoneReady");
    ads().currentAdCounter = c.start;
    ads().ShowInterstitialAdsInCounter();
    advance(1.0);
    for (int k = 0; k < c.steps; ++k) {
        // Halfway through step k: the rotation has moved past it (back to 0 at the Vanta Ads step).
        EXPECT_EQ(ads().currentAdCounter, c.start + k >= 6 ? 0 : c.start + k + 1) << "step " << k;
        EXPECT_EQ(ads().running_sequences(), 1u) << "step " << k;
        advance(2.0);
    }
    EXPECT_EQ(ads().running_sequences(), 0u) << "the chain ended " << 2 * c.steps << " s after the request";
    EXPECT_EQ(ads().currentAdCounter, 0);
    EXPECT_TRUE(served().empty());
    EXPECT_EQ(log_count("Showing interstitial ad"), c.applovin_steps);
    EXPECT_EQ(ads().interstitialRequests, 1) << "a fall-through is not a request";
    EXPECT_EQ(ads().ironSourceAdWaitCounter + ads().appLovinAdWaitCounter + ads().admobAdsAttemptCounter +
                  ads().vantaAdsAttemptCounter,
              0);
}

INSTANTIATE_TEST_SUITE_P(Steps, FallThrough,
                         ::testing::Values(FallThroughCase{0, 7, 2}, FallThroughCase{3, 4, 1}, FallThroughCase{5, 2, 0},
                                           FallThroughCase{6, 1, 0}));

// LoadAllTypesOfAdsWithDelay(id) reloads one network 3 s of game time later, by its id.
struct ReloadCase {
    int id;
    const char* network;  // whose loads grow, or "" for none
};
std::ostream& operator<<(std::ostream& os, const ReloadCase& c) { return os << "id " << c.id; }

class TimedReload : public AdRotation, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(TimedReload, ReloadsItsNetworkThreeSecondsLater) {
    const ReloadCase& c = GetParam();
    enter("Ads");
    const Strings networks{"AdMob", "AppLovin", "IronSource", "VantaAds"};
    auto loads = [&] {
        std::vector<int> out;
        for (const std::string& n : networks) out.push_back(net(n).Loads);
        return out;
    };
    std::vector<int> before = loads();
    int slot1 = ads().interstitial1;
    ads().LoadAllTypesOfAdsWithDelay(c.id);
    advance(2.95);
    EXPECT_EQ(loads(), before) << "nothing before 3 s";
    advance(0.1);
    std::vector<int> after = loads();
    for (std::size_t i = 0; i < networks.size(); ++i)
        EXPECT_EQ(after[i], before[i] + (networks[i] == c.network ? 1 : 0)) << networks[i];
    EXPECT_EQ(ads().interstitial1 != slot1, std::string(c.network) == "AdMob") << "slot 1's new handle";
    EXPECT_EQ(ads().running_sequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ids, TimedReload,
                         ::testing::Values(ReloadCase{0, "AdMob"}, ReloadCase{1, "VantaAds"}, ReloadCase{2, "AppLovin"},
                                           ReloadCase{3, "IronSource"}, ReloadCase{4, ""}, ReloadCase{-1, ""}));

// The waits are game time: at the near-zero time scales some callers set around a request, the
// first test inside the call is all that happens until normal speed returns.
TEST_F(AdRotation, TheWaitsStretchWithTheTimeScale) {
    enter("AdsNoneReady");
    auto real_seconds = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) w.frame(kDt);
    };
    w.time().time_scale = 0.001f;
    ads().ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads().ironSourceAdWaitCounter, 1) << "the first test ran inside the call";
    real_seconds(10.0);  // 0.01 s of game time
    EXPECT_EQ(ads().ironSourceAdWaitCounter, 1);
    w.time().time_scale = 0.0f;
    real_seconds(10.0);
    EXPECT_EQ(ads().ironSourceAdWaitCounter, 1) << "time stands still";
    EXPECT_EQ(ads().currentAdCounter, 1);
    w.time().time_scale = 1.0f;
    advance(2.0);
    EXPECT_EQ(ads().currentAdCounter, 2) << "fell through to AppLovin once time ran again";
    EXPECT_EQ(log_count("Showing interstitial ad"), 1);
}

TEST_F(AdRotation, AnAdShownAtANearZeroTimeScaleReloadsOnlyOnceTimeRunsAgain) {
    enter("Ads");
    SimulatedAdNetwork& iron = net("IronSource");
    w.time().time_scale = 0.0001f;
    ads().ShowInterstitialAdsInCounter();
    EXPECT_EQ(iron.InterstitialsShown, 1) << "served by the first test";
    for (int i = 0; i < 600; ++i) w.frame(kDt);
    EXPECT_EQ(iron.Loads, 1);
    w.time().time_scale = 1.0f;
    advance(3.05);
    EXPECT_EQ(iron.Loads, 2);
}

// Fill "after": a load is ready ReadySeconds of game time later. The request's network is tested
// for 2 s; an ad ready within that shows at the next test, a later one is passed over.
struct FillAfterCase {
    float ready_seconds;  // from the start-up's load, at time 0
    double none_until;    // nothing is served before this time
    const char* served;
};
std::ostream& operator<<(std::ostream& os, const FillAfterCase& c) {
    return os << "ready after " << c.ready_seconds << " s";
}

class FillAfter : public AdRotation, public ::testing::WithParamInterface<FillAfterCase> {};

TEST_P(FillAfter, ShowsOnceReadyOrFallsThrough) {
    const FillAfterCase& c = GetParam();
    enter("Ads");
    SimulatedAdNetwork& iron = net("IronSource");
    iron.Fill = "after";
    iron.ReadySeconds = c.ready_seconds;
    ads().ShowInterstitialAdsInCounter();
    advance(c.none_until - w.time().time);
    EXPECT_TRUE(served().empty()) << "at " << w.time().time << " s";
    advance(2.2 - w.time().time);
    EXPECT_EQ(served(), Strings{c.served});
}

INSTANTIATE_TEST_SUITE_P(Ready, FillAfter,
                         ::testing::Values(FillAfterCase{0.5f, 0.45, "IronSource"},
                                           FillAfterCase{1.5f, 1.45, "IronSource"},
                                           FillAfterCase{2.5f, 2.0, "AppLovin"}));

TEST_F(AdRotation, ANetworkThatFillsWhileTestedShowsAtTheNextTest) {
    enter("AdsNoneReady");
    ads().ShowInterstitialAdsInCounter();
    advance(1.02);  // tests at 0 … 1.0 s have failed
    EXPECT_EQ(ads().ironSourceAdWaitCounter, 11);
    net("IronSource").Fill = "always";  // read at every test
    advance(0.1);
    EXPECT_EQ(served(), Strings{"IronSource"});
    EXPECT_EQ(ads().currentAdCounter, 1) << "no fall-through";
    EXPECT_EQ(ads().ironSourceAdWaitCounter, 0);
}

// Both AdMob sequences count on one counter, and both Vanta Ads ones on another: two running at
// once count twice a test, so the first ends 1 s after the start and clears the counter for the other.
struct SharedCounterCase {
    const char* network;
    void (AdsManager::*first)();
    void (AdsManager::*second)();
    int AdsManager::*counter;
};
std::ostream& operator<<(std::ostream& os, const SharedCounterCase& c) { return os << c.network; }

class SharedCounter : public AdRotation, public ::testing::WithParamInterface<SharedCounterCase> {};

TEST_P(SharedCounter, TwoSequencesAtOnceCountOnOneCounter) {
    const SharedCounterCase& c = GetParam();
    enter("AdsNoneReady");
    AdsManager& a = ads();
    (a.*c.first)();
    (a.*c.second)();
    EXPECT_EQ(a.*c.counter, 2) << "both first tests";
    advance(0.95);
    EXPECT_EQ(a.*c.counter, 20);
    advance(0.1);
    EXPECT_EQ(a.*c.counter, 1) << "one ended at 1 s; the other tests on from 0";
}

INSTANTIATE_TEST_SUITE_P(
    Networks, SharedCounter,
    ::testing::Values(SharedCounterCase{"AdMob", &AdsManager::ShowAdmobInterstitialAds01,
                                        &AdsManager::ShowAdmobInterstitialAds02, &AdsManager::admobAdsAttemptCounter},
                      SharedCounterCase{"VantaAds", &AdsManager::ShowVantaAds01, &AdsManager::ShowVantaAds02,
                                        &AdsManager::vantaAdsAttemptCounter}));

// The IronSource and AppLovin sequences set their counter to 0 as they start: a second one
// resets the count of one already running.
struct ResetCase {
    const char* network;
    void (AdsManager::*start)();
    int AdsManager::*counter;
};
std::ostream& operator<<(std::ostream& os, const ResetCase& c) { return os << c.network; }

class CounterReset : public AdRotation, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(CounterReset, ASecondSequenceStartsTheCountAgain) {
    const ResetCase& c = GetParam();
    enter("AdsNoneReady");
    AdsManager& a = ads();
    (a.*c.start)();
    advance(1.0);
    EXPECT_EQ(a.*c.counter, 11);
    (a.*c.start)();
    EXPECT_EQ(a.*c.counter, 1) << "back to 0, then the new one's first test";
}

INSTANTIATE_TEST_SUITE_P(Networks, CounterReset,
                         ::testing::Values(ResetCase{"IronSource", &AdsManager::ShowIronSourceInterstitial,
                                                     &AdsManager::ironSourceAdWaitCounter},
                                           ResetCase{"AppLovin", &AdsManager::ShowAppLovinInterstitial,
                                                     &AdsManager::appLovinAdWaitCounter}));

TEST_F(AdRotation, ASequenceWaitingWhenAdsAreRemovedStillShowsButDoesNotFallThrough) {
    enter("AdsNoneReady");
    ads().ShowInterstitialAdsInCounter();
    advance(0.5);
    ads().HideAllTypeOfBannerAds();
    ASSERT_TRUE(ads().isAdsRemoved);
    net("IronSource").Fill = "always";
    advance(0.1);
    EXPECT_EQ(served(), Strings{"IronSource"}) << "already under way";

    // The next one, started before the removal, gives up and stops at the remove-ads test.
    net("IronSource").Fill = "never";
    ads().isAdsRemoved = false;
    ads().currentAdCounter = 0;
    ads().ShowInterstitialAdsInCounter();
    ads().isAdsRemoved = true;
    advance(2.1);
    EXPECT_EQ(ads().currentAdCounter, 1);
    EXPECT_EQ(ads().running_sequences(), 1u) << "only the IronSource reload of the shown ad";
    EXPECT_EQ(log_count("Showing interstitial ad"), 0) << "AppLovin's step is never taken";
}

TEST_F(AdRotation, ARunStartingWithAdsRemovedLoadsEveryNetworkButRequestsNoBanner) {
    w.prefs().set_int(kRemoveAds, 1);
    enter("Ads");
    for (const char* n : {"AdMob", "AppLovin", "IronSource", "VantaAds"}) {
        EXPECT_TRUE(net(n).initialized()) << n;
        EXPECT_EQ(net(n).Loads, 1) << n;
    }
    EXPECT_TRUE(ads().isAdsRemoved);
    EXPECT_EQ(ads().bannerView, 0);
    advance(1.0);
    EXPECT_EQ(net("AdMob").BannersShown, 0);
    for (int i = 0; i < 3; ++i) ads().ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads().currentAdCounter, 0);
    EXPECT_EQ(ads().interstitialRequests, 0);
    EXPECT_TRUE(served().empty());
}

TEST_F(AdRotation, StartUpTakesItsIdsFromTheConfiguration) {
    enter("Ads");
    EXPECT_EQ(ads().adUnitIdInterstitial1, "ca-app-pub-1111111111111111/1111111111");
    EXPECT_EQ(ads().adUnitIdInterstitial2, "ca-app-pub-2222222222222222/2222222222");
    EXPECT_EQ(ads().adUnitIdBanner, "ca-app-pub-3333333333333333/3333333333");
    EXPECT_EQ(AdsManager::IronSource_appKey, "abcdef12");
    EXPECT_EQ(ads().vantaId, "7654321");
    EXPECT_EQ(ads().non_rewarded_vanta_ads, "inter");
    EXPECT_EQ(ads().rewarded_vanta_ads, "rewardedTest");
    EXPECT_EQ(ads().bannerNetwork_id, 0);
    EXPECT_NE(ads().interstitial1, 0) << "slot 1 loaded at start";
    EXPECT_EQ(ads().interstitial2, 0) << "slot 2 is not";
}

TEST_F(AdRotation, EveryAdMobLoadMakesANewHandle) {
    enter("Ads");
    int first = ads().interstitial1;
    ads().LoadAdmobInterstitialRequest01();
    EXPECT_NE(ads().interstitial1, first);
    ads().LoadAdmobInterstitialRequest02();
    int slot2 = ads().interstitial2;
    ads().LoadAdmobInterstitialRequest02();
    EXPECT_NE(ads().interstitial2, slot2);
    EXPECT_EQ(net("AdMob").Loads, 4);
}

TEST_F(AdRotation, TheSlotTwoSequenceReloadsSlotOneWhetherItShowedOrGaveUp) {
    enter("Ads");
    SimulatedAdNetwork& admob = net("AdMob");
    ads().LoadAdmobInterstitialRequest02();
    int slot1 = ads().interstitial1, loads = admob.Loads;
    ads().ShowAdmobInterstitialAds02();
    EXPECT_EQ(admob.InterstitialsShown, 1);
    EXPECT_NE(ads().interstitial1, slot1) << "slot 1 reloaded, not slot 2";
    EXPECT_EQ(admob.Loads, loads + 1);
    advance(3.5);
    EXPECT_EQ(admob.Loads, loads + 1) << "no timed reload after slot 2";

    // Slot 2 is used up now: the sequence gives up after 2 s, reloads slot 1 and falls through.
    slot1 = ads().interstitial1;
    ads().ShowAdmobInterstitialAds02();
    advance(1.9);
    EXPECT_EQ(ads().interstitial1, slot1);
    advance(0.15);
    EXPECT_NE(ads().interstitial1, slot1);
    EXPECT_EQ(admob.InterstitialsShown, 1);
    EXPECT_EQ(served(), (Strings{"AdMob", "IronSource"})) << "the give-up takes the next rotation step";
}

TEST_F(AdRotation, AFailingStepIsLoggedAndTheRequestReturns) {
    enter("Ads");
    w.destroy_now(w.find_path("AdsManager/IronSource", true));
    ads().ShowInterstitialAdsInCounter();
    EXPECT_EQ(ads().currentAdCounter, 1);
    EXPECT_TRUE(log_contains("SimulatedAdNetwork"));
    ads().ShowInterstitialAdsInCounter();
    EXPECT_EQ(served(), Strings{"AppLovin"}) << "the next request is served";
}

TEST_F(AdRotation, PauseForwardingIsLoggedAndReachesIronSource) {
    enter("Ads");
    w.application_pause(true);
    w.application_pause(false);
    EXPECT_EQ(log_count("vanta-script: OnApplicationPause = True"), 1);
    EXPECT_EQ(log_count("vanta-script: OnApplicationPause = False"), 1);
}

// A configuration that cannot be used: the run goes on without ads, after one error naming the file.
struct AdsOffCase {
    const char* name;
    const char* config;  // the text of config/ads.json, or null for no file
};
std::ostream& operator<<(std::ostream& os, const AdsOffCase& c) { return os << c.name; }

class AdsOff : public ::testing::TestWithParam<AdsOffCase> {
protected:
    // A game folder of its own per case (ctest runs the cases side by side): one scene holding
    // two ad objects, and the configuration of the case.
    AdsOff() : dir(std::filesystem::path(::testing::TempDir()) / (std::string("ads_off_") + GetParam().name)) {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::copy_file(FURROW_TEST_FIXTURES "/core/scenes/TwoAdObjects.json",
                                   dir / "scenes/TwoAdObjects.json", std::filesystem::copy_options::overwrite_existing);
        if (const char* text = GetParam().config) {
            std::filesystem::create_directories(dir / "config");
            std::ofstream(dir / "config/ads.json") << text;
        }
    }
    ~AdsOff() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_P(AdsOff, IsOneErrorNamingTheFileAndTheRunHasNoAds) {
    register_game_types();
    log_set_echo(false);
    log_clear();
    World w(dir);
    w.load_scene("TwoAdObjects");
    w.frame(1.0f / 60);
    w.frame(1.0f / 60);
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_TRUE(ads.ads_off());
    int errors = 0;
    for (const LogLine& l : log_lines())
        if (l.level == LogLevel::error) {
            ++errors;
            EXPECT_NE(l.text.find("config/ads.json"), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1);
    ads.ShowInterstitialAdsInCounter();
    ads.ShowVantaRewardedAd(ads);
    ads.ShowAdmobBanner();
    w.frame(1.0f / 60);
    EXPECT_EQ(ads.interstitialRequests, 1) << "still counted";
    EXPECT_EQ(ads.running_sequences(), 0u);
    EXPECT_EQ(w.find_path("AdsManager/AdMob", true), nullptr) << "no network started";
    log_set_echo(true);
}

INSTANTIATE_TEST_SUITE_P(Config, AdsOff,
                         ::testing::Values(AdsOffCase{"missing", nullptr},
                                           AdsOffCase{"syntax", "{\n  \"admob\": {,\n}"}, AdsOffCase{"empty", ""},
                                           AdsOffCase{"not_an_object", "[1, 2]"},
                                           AdsOffCase{"keys_missing", "{\"admob\": {}}"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
