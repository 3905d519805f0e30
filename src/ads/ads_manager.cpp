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
    if (prefs().get_int(kRemoveAds, 0) == 1) HideAllTypeOfBannerAds();
    log_info(isAdsRemoved ? "AdsManager started, ads removed" : "AdsManager started");
}

void AdsManager::ShowInterstitialAdsInCounter() {
    if (isAdsRemoved) return;
    ++interstitialRequests;
    log_info("Showing interstitial ad");
}

// No network carries a banner yet, so there is nothing to show or hide.
void AdsManager::ShowAdmobBanner() {}

void AdsManager::HideAdmobBannerAd() {}

void AdsManager::HideAllTypeOfBannerAds() { isAdsRemoved = true; }

void AdsManager::fields(FieldVisitor& v) {
    v("isAdsRemoved", isAdsRemoved);
    v("interstitialRequests", interstitialRequests);
}

void AdsManager::methods(MethodTable<AdsManager>& m) {
    m.add("MyStart", &AdsManager::MyStart);
    m.add("ShowInterstitialAdsInCounter", &AdsManager::ShowInterstitialAdsInCounter);
    m.add("ShowAdmobBanner", &AdsManager::ShowAdmobBanner);
    m.add("HideAdmobBannerAd", &AdsManager::HideAdmobBannerAd);
    m.add("HideAllTypeOfBannerAds", &AdsManager::HideAllTypeOfBannerAds);
}

}  // namespace furrow
