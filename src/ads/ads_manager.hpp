#pragma once
// The one ad object of a run: it survives every scene load, and every caller reaches it through
// `adsInitializer`. It starts the four ad networks, serves interstitial requests by a rotation of
// seven steps over them, carries the top banner (AdMob, or AppLovin once AdMob fails), and shows
// the rewarded video. Requests return at once; the caller relies on no result.
//
// The networks' callbacks reach it on the main thread at the start of a frame (the clients queue
// them to the frame loop), never from inside a call it makes. Every wait is in game time.

#include <functional>
#include <string>

#include "platform/ad_networks/ad_clients.hpp"
#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

struct AdsConfig;

class AdsManager : public Behaviour, public VantaAdsListener {
    FURROW_TYPE(AdsManager)

public:
    /// The live instance; empty until the first ad object loads, and again once it is gone.
    static inline Ref<AdsManager> adsInitializer;
    /// The live instance, or null when no ad object exists.
    static AdsManager* Instance() { return adsInitializer.get(); }

    // Network keys, read from the ad configuration when the first ad object starts.
    static inline std::string IronSource_appKey;
    static inline std::string AppLovin_SDK_KEY;
    /// Most readiness tests of one show sequence or of the Vanta Ads banner.
    static constexpr int VantaAds_Max_Attempts = 20;
    static constexpr int AdmobAds_Max_Attempts = 20;
    static constexpr int Vanta_BannerAds_Max_Attempts = 20;

    /// When true, interstitial requests are ignored. Goes from false to true, never back.
    bool isAdsRemoved = false;

    // Interstitials. Ids and placements left empty in the scene come from the ad configuration.
    std::string vantaId;
    bool vantaTestMode = false;
    std::string non_rewarded_vanta_ads;
    std::string my_non_rewarded_vanta_ads;
    std::string adUnitIdInterstitial1;
    std::string adUnitIdInterstitial2;
    /// AdMob interstitial handles of slots 1 and 2 (0: none); every load makes a new one.
    int interstitial1 = 0;
    int interstitial2 = 0;
    int vantaAdsAttemptCounter = 0;  // shared by both Vanta Ads show sequences
    int admobAdsAttemptCounter = 0;  // shared by both AdMob show sequences
    int appLovinAdWaitCounter = 0;
    int AppLovinAdsMaxWait = 20;
    int ironSourceAdWaitCounter = 0;
    int IronSourceAdsMaxWait = 20;
    /// Position in the rotation, 0..6; never stored, so every run starts at 0.
    int currentAdCounter = 0;

    // Banner and rewarded video.
    std::string rewarded_vanta_ads;
    std::string appId;  // configuration only: the AdMob client takes its app id from the configuration
    std::string adUnitIdBanner;
    /// The AdMob banner's handle (0: none yet).
    int bannerView = 0;
    std::string banner_vanta_ads;
    /// Network carrying the banner: 0 AdMob, 1 AppLovin.
    int bannerNetwork_id = 0;
    /// The behaviour that asked for the rewarded video in progress.
    Ref<Behaviour> myRefClass;

    /// Interstitial requests taken from callers while ads were not removed (fall-throughs of the
    /// rotation are not counted).
    int interstitialRequests = 0;

    /// Start-up: initialises and pre-loads every network, then requests the banner unless ads
    /// were removed.
    void MyStart();

    /// A request for an interstitial now: one step of the rotation. Nothing while ads are removed.
    void ShowInterstitialAdsInCounter();
    void LoadAdmobInterstitialRequest01();
    void LoadAdmobInterstitialRequest02();
    void ShowAdmobInterstitialAds01();
    void ShowAdmobInterstitialAds02();
    void ShowVantaAds01();
    void ShowVantaAds02();
    /// Logs "Showing interstitial ad" and starts the AppLovin show sequence.
    void ShowAppLovinInterstitial();
    void ShowIronSourceInterstitial();
    /// Reloads one network 3 s of game time from now: 0 AdMob slot 1, 1 Vanta Ads, 2 AppLovin,
    /// 3 IronSource, anything else nothing.
    void LoadAllTypesOfAdsWithDelay(int localAdID);

    /// The app is paused (1) or resumed (0): logged and passed on to IronSource.
    void OnApplicationPause(int paused);

    // Banner.
    /// Creates and loads the AdMob banner at the top of the screen.
    void ShowAdmobBannerRequest();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    /// Show, hide or destroy the AdMob banner; nothing while no AdMob banner exists.
    void ShowAdmobBanner();
    void HideAdmobBannerAd();
    void DestroyAdmobBannerAd();
    void ShowAppLovinBanner();
    void HideAppLovinBanner();
    /// Switches advertising off and hides whichever network's banner is showing.
    void HideAllTypeOfBannerAds();
    /// The Vanta Ads banner at the top centre, once its placement is ready (20 tests, 0.5 s apart).
    void ShowVantaBanner();

    // Rewarded video.
    /// Records the requester and shows the rewarded placement without a readiness test.
    void ShowVantaRewardedAd(Behaviour& referClass);
    /// The same, by name: the requester is the first behaviour of `referClass`.
    void ShowVantaRewardedAd(GameObject* referClass);
    /// Whether the rewarded placement is ready; the answer is written to the ad log too.
    bool CheckVantaRewardedVideoAvailable();

    // Vanta Ads listener callbacks.
    void OnVantaAdsReady(const std::string& placementId);
    void OnVantaAdsDidError(const std::string& message);
    void OnVantaAdsDidStart(const std::string& placementId);
    /// A failure of the rewarded placement is logged; the requester hears how its video ended.
    void OnVantaAdsDidFinish(const std::string& placementId, ShowResult showResult);

    /// Activates the Google Play Games platform.
    void GooglePlayServicesActivator();

    /// True when the ad configuration could not be read: no network runs in this run.
    bool ads_off() const { return ads_off_; }

    void on_load() override;
    void on_destroy() override;
    void on_application_pause(bool paused) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<AdsManager>& m);

private:
    /// One show sequence: its attempt counter and limit, whether it starts the counter at 0 (the
    /// AppLovin and IronSource ones do), the readiness test, the show with its after-show action,
    /// and the give-up (none for Vanta Ads).
    struct ShowSteps {
        int& counter;
        const int& limit;
        bool reset_first;
        std::function<bool()> ready;
        std::function<void()> show;
        std::function<void()> give_up;
    };
    Sequence show_when_ready(ShowSteps steps);

    // The show sequences: the first readiness test runs inside the call that starts them, the
    // next ones 0.1 s of game time apart.
    Sequence ShowIronSourceInterstitialAdsWhenReady();
    Sequence ShowAppLovinInterstitialAdsWhenReady();
    Sequence ShowAdmobInterstitialAds01WhenReady();
    Sequence ShowAdmobInterstitialAds02WhenReady();
    Sequence ShowVantaAdWhenReady01();
    Sequence ShowVantaAdWhenReady02();
    Sequence ShowVantaBannerWhenReady();
    Sequence reload_after_delay(int localAdID);

    /// One step of the rotation: the callers' requests and the show sequences' give-ups.
    void rotate();
    /// The networks, connected on first use: simulated when the configuration reads, else none.
    AdClients& networks();
    void apply(const AdsConfig& config);

    // The Vanta Ads listener, passed on to the operations of the same meaning.
    void vanta_ads_ready(const std::string& placement) override { OnVantaAdsReady(placement); }
    void vanta_ads_error(const std::string& message) override { OnVantaAdsDidError(message); }
    void vanta_ads_started(const std::string& placement) override { OnVantaAdsDidStart(placement); }
    void vanta_ads_finished(const std::string& placement, ShowResult result) override {
        OnVantaAdsDidFinish(placement, result);
    }
    /// OnVantaAdsDidFinish called by name, with "PLACEMENT RESULT" as its one argument.
    void VantaAdsDidFinishByName(const std::string& placement_and_result);

    AdClients networks_;
    bool ads_off_ = false;
};

}  // namespace furrow
