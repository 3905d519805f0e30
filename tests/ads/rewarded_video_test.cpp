// The rewarded video: its 5 s card, the three results and what the requester hears, the button
// that pays for a finished video, and the Vanta Ads callbacks called by name.

#include "ads/ads_world.hpp"
#include "ads/rewarded_video_button.hpp"
#include "ads/rewarded_video_requester.hpp"

namespace furrow {
namespace {

// Counts what a rewarded-video button pays.
class RewardProbe : public Behaviour {
    FURROW_TYPE(RewardProbe)

public:
    int paid = 0;
    // Adds rather than sets, so a reward paid twice would read 1000 and fail a check for 500.
    void Pay() { paid += 500; }
    // The button's listener finds Pay by this name, not by a C++ pointer.
    static void methods(MethodTable<RewardProbe>& m) { m.add("Pay", &RewardProbe::Pay); }
};

class RewardedVideo : public AdsWorld {
protected:
    // The base constructor has already registered the game's types; the probe exists only in these
    // tests and has to be added before add_component asks for it.
    RewardedVideo() { TypeRegistry::instance().add<RewardProbe>(); }

    /// A reward button wired to a probe, in the active scene.
    RewardedVideoButton& reward_button() {
        // The object goes into the active scene, so enter() has to come first.
        GameObject* o = w.create("Reward");
        probe = o->add_component<RewardProbe>();
        auto* button = o->add_component<RewardedVideoButton>();
        // Type and method are given as strings and must match the registered RewardProbe and its
        // method table.
        button->OnRewarded.listeners.push_back({Ref<GameObject>(o), "RewardProbe", "Pay", {}});
        return *button;
    }
    // Null until reward_button() runs; the component belongs to the object in the world, not to
    // the fixture.
    RewardProbe* probe = nullptr;
};

// One way for a video to end and what should follow. The network's result and the player's early
// close are inputs; the last two fields are expectations.
struct ResultCase {
    const char* result;  // RewardedResult of the network
    bool close_early;    // the player closes the card at 2 s
    const char* heard;   // what the video reports
    bool paid;
};
// Lets gtest name the failing case. Result and early close are enough to tell the four rows apart.
std::ostream& operator<<(std::ostream& os, const ResultCase& c) {
    return os << c.result << (c.close_early ? ", closed early" : "");
}

class RewardedResults : public RewardedVideo, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RewardedResults, EveryEndClearsTheRequesterAndOnlyAFailureWarns) {
    const ResultCase& c = GetParam();
    enter("Ads");
    // Chosen before the video is shown, so that it is in place when the card ends.
    net("VantaAds").RewardedResult = c.result;
    RewardedVideoButton& button = reward_button();
    button.ShowRewardedVideo();
    EXPECT_EQ(ads().myRefClass.get(), &button);
    SimulatedAdNetwork& vanta = net("VantaAds");
    EXPECT_EQ(vanta.Card, "rewarded");
    EXPECT_EQ(vanta.RewardedShown, 1);
    EXPECT_TRUE(log_contains("ad shown: VantaAds rewarded rewardedTest"));
    if (c.close_early) {
        advance(2.0);
        vanta.CloseAd();
    } else {
        // 4.9 s is just short of the 5 s length, and the 0.2 s below carries the clock to 5.1 s.
        // In the early-close case the same 0.2 s follows the close at 2 s.
        advance(4.9);
        EXPECT_EQ(vanta.Card, "rewarded") << "a video lasts 5 s";
        EXPECT_EQ(probe->paid, 0);
    }
    advance(0.2);
    EXPECT_EQ(vanta.Card, "");
    EXPECT_EQ(ads().myRefClass.get(), nullptr);
    EXPECT_EQ(probe->paid, c.paid ? 500 : 0);
    EXPECT_FALSE(button.waiting);
    // Comparing two booleans checks both directions: the warning must appear in the failed case
    // and must be absent from the other three.
    EXPECT_EQ(log_contains("The ad did not finish due to an error."), std::string(c.heard) == "failed");
}

// The first and last rows have the same network result; closing at 2 s alone turns the 500 into 0.
INSTANTIATE_TEST_SUITE_P(Ends, RewardedResults,
                         ::testing::Values(ResultCase{"finished", false, "finished", true},
                                           ResultCase{"skipped", false, "skipped", false},
                                           ResultCase{"failed", false, "failed", false},
                                           ResultCase{"finished", true, "skipped", false}));

TEST_F(RewardedVideo, AVideoThatIsNotReadyFailsAtOnceWithoutACard) {
    enter("AdsNoneReady");
    RewardedVideoButton& button = reward_button();
    button.ShowRewardedVideo();
    // Read before a frame runs, so even a card that lasted a single frame would be caught.
    EXPECT_EQ(net("VantaAds").Card, "");
    w.frame(kDt);
    EXPECT_EQ(probe->paid, 0);
    EXPECT_EQ(ads().myRefClass.get(), nullptr);
    EXPECT_TRUE(log_contains("The ad did not finish due to an error."));
}

TEST_F(RewardedVideo, WithAdsRemovedTheButtonPaysAtOnceAndNoVideoPlays) {
    enter("Ads");
    ads().HideAllTypeOfBannerAds();
    reward_button().ShowRewardedVideo();
    // No frame runs between the press and this check, so the payment has to happen within the call
    // itself.
    EXPECT_EQ(probe->paid, 500);
    EXPECT_EQ(net("VantaAds").RewardedShown, 0);
}

TEST_F(RewardedVideo, APressWhileTheVideoPlaysIsIgnored) {
    enter("Ads");
    RewardedVideoButton& button = reward_button();
    button.ShowRewardedVideo();
    advance(1.0);
    button.ShowRewardedVideo();
    // 1.0 + 4.5 = 5.5 s after the first press. A video restarted by the second press would run
    // until 6 s and have paid nothing yet.
    advance(4.5);
    EXPECT_EQ(net("VantaAds").RewardedShown, 1);
    EXPECT_EQ(probe->paid, 500);
}

TEST_F(RewardedVideo, AnInterstitialEndingClearsTheRequesterButPaysNothing) {
    enter("Ads");
    RewardedVideoButton& button = reward_button();
    // The requester is set by hand, without asking for a rewarded video, so there is something for
    // the interstitial's end to clear.
    ads().myRefClass = Ref<Behaviour>(&button);
    ads().ShowVantaAds01();
    w.frame(kDt);
    EXPECT_EQ(ads().myRefClass.get(), nullptr);
    EXPECT_EQ(probe->paid, 0);
}

TEST_F(RewardedVideo, TheAvailabilityFollowsTheNetworkAndIsLogged) {
    enter("Ads");
    EXPECT_TRUE(ads().CheckVantaRewardedVideoAvailable());
    // Changed between the two queries, so one logs True and the other False.
    net("VantaAds").Fill = "never";
    EXPECT_FALSE(ads().CheckVantaRewardedVideoAvailable());
    EXPECT_TRUE(log_contains("rewarded video available: True"));
    EXPECT_TRUE(log_contains("rewarded video available: False"));
}

TEST_F(RewardedVideo, TheFinishCallbackByNameTakesThePlacementAndTheResult) {
    enter("Ads");
    ASSERT_TRUE(call_method(ads(), "OnVantaAdsDidFinish", std::string("rewardedTest failed")));
    EXPECT_TRUE(log_contains("The ad did not finish due to an error."));
    // The warning from the first call would otherwise make the next check fail.
    log_clear();
    ASSERT_TRUE(call_method(ads(), "OnVantaAdsDidFinish", std::string("inter failed")));
    EXPECT_FALSE(log_contains("The ad did not finish")) << "only the rewarded placement warns";
    // With no result after the placement the call still reaches the method, so it returns true;
    // the malformed argument shows only in the log.
    ASSERT_TRUE(call_method(ads(), "OnVantaAdsDidFinish", std::string("rewardedTest")));
    EXPECT_TRUE(log_contains("expected \"PLACEMENT failed|skipped|finished\""));
}

}  // namespace
}  // namespace furrow
