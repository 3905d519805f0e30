#pragma once
// The one ad object of a run: it survives every scene load, and every caller reaches it through
// `adsInitializer`. Requests return at once; the caller relies on no result.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class AdsManager : public Behaviour {
    FURROW_TYPE(AdsManager)

public:
    /// The live instance; empty until the first ad object loads, and again once it is gone.
    static inline Ref<AdsManager> adsInitializer;
    /// The live instance, or null when no ad object exists.
    static AdsManager* Instance() { return adsInitializer.get(); }

    /// When true, interstitial requests are ignored. Goes from false to true, never back.
    bool isAdsRemoved = false;
    /// Interstitial requests taken (those made while ads are removed are not counted).
    int interstitialRequests = 0;

    /// Start-up of the first instance: restores the stored removal of ads.
    void MyStart();
    /// A request for an interstitial now; nothing while ads are removed.
    void ShowInterstitialAdsInCounter();
    /// Show or hide the AdMob banner; nothing while no AdMob banner exists.
    void ShowAdmobBanner();
    void HideAdmobBannerAd();
    /// Switches advertising off and hides whichever banner is showing.
    void HideAllTypeOfBannerAds();

    void on_load() override;
    void on_destroy() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<AdsManager>& m);
};

}  // namespace furrow
