#include "ads/ads_manager.hpp"

#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {

void AdsManager::on_load() {
    // The first ad object serves the whole run; a later copy (a scene loaded again) removes itself
    // and leaves the first one's state alone.
    if (!adsInitializer) {
        adsInitializer = Ref<AdsManager>(this);
        MyStart();
    } else if (adsInitializer.get() != this) {
        world().destroy(&game_object());
    }
    world().dont_destroy_on_load(&game_object());
}

void AdsManager::on_destroy() {
    if (adsInitializer.get() == this) adsInitializer.reset();
}

void AdsManager::MyStart() {
    if (prefs().get_int(kRemoveAds, 0) == 1) {
        isAdsRemoved = true;
        HideAllTypeOfBannerAds();
        return;
    }
    bannerNetwork_id = 0;
    ShowAdmobBannerRequest();
}

void AdsManager::ShowInterstitialAdsInCounter() {
    if (isAdsRemoved) return;
    ++interstitialRequests;
    int k = currentAdCounter;
    currentAdCounter = k + 1;
    if (k == 1 || k == 4) {
        ShowAppLovinInterstitial();
    } else if (k != 0 && k != 2 && k != 3 && k != 5) {
        currentAdCounter = 0;
    }
}

// The networks are not connected yet: the operations below keep their callers' contracts
// (nothing shows) until they are.
void AdsManager::LoadAdmobInterstitialRequest01() {}
void AdsManager::LoadAdmobInterstitialRequest02() {}
void AdsManager::ShowAdmobInterstitialAds01() {}
void AdsManager::ShowAdmobInterstitialAds02() {}
void AdsManager::ShowVantaAds01() {}
void AdsManager::ShowVantaAds02() {}
void AdsManager::ShowAppLovinInterstitial() { log_info("Showing interstitial ad"); }
void AdsManager::ShowIronSourceInterstitial() {}
void AdsManager::LoadAllTypesOfAdsWithDelay(int) {}

void AdsManager::OnApplicationPause(int paused) {
    log_info(std::string("vanta-script: OnApplicationPause = ") + (paused ? "True" : "False"));
}

void AdsManager::ShowAdmobBannerRequest() {}
void AdsManager::HandleOnAdLoaded() { bannerNetwork_id = 0; }
void AdsManager::HandleOnAdFailedToLoad() {
    bannerNetwork_id = 1;
    ShowAppLovinBanner();
}
void AdsManager::HandleOnAdOpened() {}
void AdsManager::HandleOnAdClosed() {}
void AdsManager::HandleOnAdLeavingApplication() {}

// No network carries a banner yet, so there is nothing to show or hide.
void AdsManager::ShowAdmobBanner() {}
void AdsManager::HideAdmobBannerAd() {}
void AdsManager::DestroyAdmobBannerAd() {}
void AdsManager::ShowAppLovinBanner() { log_info("Showing banner ad"); }
void AdsManager::HideAppLovinBanner() {}

void AdsManager::HideAllTypeOfBannerAds() {
    isAdsRemoved = true;
    if (bannerNetwork_id != 0)
        HideAppLovinBanner();
    else
        HideAdmobBannerAd();
}

void AdsManager::ShowVantaBanner() {}

void AdsManager::ShowVantaRewardedAd(Behaviour& referClass) { myRefClass = Ref<Behaviour>(&referClass); }

void AdsManager::ShowVantaRewardedAd(GameObject* referClass) {
    Behaviour* requester = referClass ? referClass->get_component<Behaviour>() : nullptr;
    myRefClass = Ref<Behaviour>(requester);
}

bool AdsManager::CheckVantaRewardedVideoAvailable() { return false; }

void AdsManager::OnVantaAdsReady(const std::string&) {}
void AdsManager::OnVantaAdsDidError(const std::string&) {}
void AdsManager::OnVantaAdsDidStart(const std::string&) {}

void AdsManager::OnVantaAdsDidFinish(const std::string& placementId, const std::string& showResult) {
    if (showResult == "failed" && placementId == rewarded_vanta_ads)
        log_warning("The ad did not finish due to an error.");
    myRefClass.reset();
}

void AdsManager::VantaAdsDidFinishByName(const std::string& placement_and_result) {
    std::size_t space = placement_and_result.rfind(' ');
    if (space == std::string::npos) {
        log_error("OnVantaAdsDidFinish: expected \"PLACEMENT RESULT\", got \"" + placement_and_result + "\"");
        return;
    }
    OnVantaAdsDidFinish(placement_and_result.substr(0, space), placement_and_result.substr(space + 1));
}

void AdsManager::GooglePlayServicesActivator() { log_info("Play Games: nothing to activate on this platform"); }

void AdsManager::fields(FieldVisitor& v) {
    // The keys and limits are shared by every instance; the limits are constants, so a write to
    // them changes nothing.
    v("IronSource_appKey", IronSource_appKey);
    v("AppLovin_SDK_KEY", AppLovin_SDK_KEY);
    int vanta_max = VantaAds_Max_Attempts, admob_max = AdmobAds_Max_Attempts,
        banner_max = Vanta_BannerAds_Max_Attempts;
    v("VantaAds_Max_Attempts", vanta_max);
    v("AdmobAds_Max_Attempts", admob_max);
    v("Vanta_BannerAds_Max_Attempts", banner_max);
    v("isAdsRemoved", isAdsRemoved);
    v("vantaId", vantaId);
    v("vantaTestMode", vantaTestMode);
    v("non_rewarded_vanta_ads", non_rewarded_vanta_ads);
    v("my_non_rewarded_vanta_ads", my_non_rewarded_vanta_ads);
    v("adUnitIdInterstitial1", adUnitIdInterstitial1);
    v("adUnitIdInterstitial2", adUnitIdInterstitial2);
    v("interstitial1", interstitial1);
    v("interstitial2", interstitial2);
    v("vantaAdsAttemptCounter", vantaAdsAttemptCounter);
    v("admobAdsAttemptCounter", admobAdsAttemptCounter);
    v("appLovinAdWaitCounter", appLovinAdWaitCounter);
    v("AppLovinAdsMaxWait", AppLovinAdsMaxWait);
    v("ironSourceAdWaitCounter", ironSourceAdWaitCounter);
    v("IronSourceAdsMaxWait", IronSourceAdsMaxWait);
    v("currentAdCounter", currentAdCounter);
    v("rewarded_vanta_ads", rewarded_vanta_ads);
    v("appId", appId);
    v("adUnitIdBanner", adUnitIdBanner);
    v("bannerView", bannerView);
    v("banner_vanta_ads", banner_vanta_ads);
    v("bannerNetwork_id", bannerNetwork_id);
    v("myRefClass", myRefClass);
    v("interstitialRequests", interstitialRequests);
}

void AdsManager::methods(MethodTable<AdsManager>& m) {
    m.add("MyStart", &AdsManager::MyStart);
    m.add("ShowInterstitialAdsInCounter", &AdsManager::ShowInterstitialAdsInCounter);
    m.add("LoadAdmobInterstitialRequest01", &AdsManager::LoadAdmobInterstitialRequest01);
    m.add("LoadAdmobInterstitialRequest02", &AdsManager::LoadAdmobInterstitialRequest02);
    m.add("ShowAdmobInterstitialAds01", &AdsManager::ShowAdmobInterstitialAds01);
    m.add("ShowAdmobInterstitialAds02", &AdsManager::ShowAdmobInterstitialAds02);
    m.add("ShowVantaAds01", &AdsManager::ShowVantaAds01);
    m.add("ShowVantaAds02", &AdsManager::ShowVantaAds02);
    m.add("ShowAppLovinInterstitial", &AdsManager::ShowAppLovinInterstitial);
    m.add("ShowIronSourceInterstitial", &AdsManager::ShowIronSourceInterstitial);
    m.add("LoadAllTypesOfAdsWithDelay", &AdsManager::LoadAllTypesOfAdsWithDelay);
    m.add("OnApplicationPause", &AdsManager::OnApplicationPause);
    m.add("ShowAdmobBannerRequest", &AdsManager::ShowAdmobBannerRequest);
    m.add("HandleOnAdLoaded", &AdsManager::HandleOnAdLoaded);
    m.add("HandleOnAdFailedToLoad", &AdsManager::HandleOnAdFailedToLoad);
    m.add("HandleOnAdOpened", &AdsManager::HandleOnAdOpened);
    m.add("HandleOnAdClosed", &AdsManager::HandleOnAdClosed);
    m.add("HandleOnAdLeavingApplication", &AdsManager::HandleOnAdLeavingApplication);
    m.add("ShowAdmobBanner", &AdsManager::ShowAdmobBanner);
    m.add("HideAdmobBannerAd", &AdsManager::HideAdmobBannerAd);
    m.add("DestroyAdmobBannerAd", &AdsManager::DestroyAdmobBannerAd);
    m.add("ShowAppLovinBanner", &AdsManager::ShowAppLovinBanner);
    m.add("HideAppLovinBanner", &AdsManager::HideAppLovinBanner);
    m.add("HideAllTypeOfBannerAds", &AdsManager::HideAllTypeOfBannerAds);
    m.add("ShowVantaBanner", &AdsManager::ShowVantaBanner);
    m.add("ShowVantaRewardedAd", static_cast<void (AdsManager::*)(GameObject*)>(&AdsManager::ShowVantaRewardedAd));
    m.add("CheckVantaRewardedVideoAvailable", &AdsManager::CheckVantaRewardedVideoAvailable);
    m.add("OnVantaAdsReady", &AdsManager::OnVantaAdsReady);
    m.add("OnVantaAdsDidError", &AdsManager::OnVantaAdsDidError);
    m.add("OnVantaAdsDidStart", &AdsManager::OnVantaAdsDidStart);
    // By name the two arguments travel as one text, "PLACEMENT RESULT".
    m.add("OnVantaAdsDidFinish", &AdsManager::VantaAdsDidFinishByName);
    m.add("GooglePlayServicesActivator", &AdsManager::GooglePlayServicesActivator);
}

}  // namespace furrow
