/*
 * Sets up the main menu from two stored values, the ads removal and the name flag, then checks the
 * back key on every frame. The banner, interstitial and removal methods work through the shared
 * AdsManager::adsInitializer, which they use without a check, so it must be set before they are
 * called.
 */
#include "frontend/main_menu_back_handler.hpp"

#include "ads/ads_manager.hpp"
#include "core/preference_keys.hpp"
#include "frontend/back_key.hpp"
#include "platform/world.hpp"

namespace furrow {

void MainMenuBackHandler::on_first_frame() {
    // Only a stored 1 counts as removed; an absent key reads as 0 and leaves the button visible.
    bool removed = prefs().get_int(kRemoveAds, 0) == 1;
    ShowBannerInThisScene = !removed;
    removeAdsBtn->set_active(!removed);
    ShowingUsernameDialouge();
}

void MainMenuBackHandler::ShowingUsernameDialouge() {
    if (prefs().get_int(kNameEnter, 0) != 0) {
        // This path only switches objects on; askUserNameMenu keeps the state the scene gave it.
        mainMenu->set_active(true);
        userNameMenu->set_active(true);
        return;
    }
    userNameMenu->set_active(false);
    askUserNameMenu->set_active(true);
    // Stored as soon as the request is shown, so the next entry takes the path above even if no
    // name was given.
    prefs().set_int(kNameEnter, 1);
}

void MainMenuBackHandler::on_frame() { quit_on_back_key(); }

void MainMenuBackHandler::ShowingBannerStatus() {
    if (ShowBannerInThisScene)
        AdsManager::adsInitializer->ShowAdmobBanner();
    else
        AdsManager::adsInitializer->HideAdmobBannerAd();
}

void MainMenuBackHandler::HideSettingDialog() {
    settingMenu->set_active(false);
    AdsManager::adsInitializer->ShowInterstitialAdsInCounter();
}

void MainMenuBackHandler::RemoveAds() {
    removeAdsBtn->set_active(false);
    prefs().set_int(kRemoveAds, 1);
    prefs().save();
    // The running ads manager is told separately, because the stored 1 is read by this class only
    // on entry.
    AdsManager::adsInitializer->isAdsRemoved = true;
    AdsManager::adsInitializer->HideAllTypeOfBannerAds();
}

void MainMenuBackHandler::fields(FieldVisitor& v) {
    v("ShowBannerInThisScene", ShowBannerInThisScene);
    v("mainMenu", mainMenu);
    v("askUserNameMenu", askUserNameMenu);
    v("settingMenu", settingMenu);
    v("userNameMenu", userNameMenu);
    v("removeAdsBtn", removeAdsBtn);
    v("rateUsBtn", rateUsBtn);
}

void MainMenuBackHandler::methods(MethodTable<MainMenuBackHandler>& m) {
    m.add("ShowingUsernameDialouge", &MainMenuBackHandler::ShowingUsernameDialouge);
    m.add("ShowingBannerStatus", &MainMenuBackHandler::ShowingBannerStatus);
    m.add("HideSettingDialog", &MainMenuBackHandler::HideSettingDialog);
    m.add("RemoveAds", &MainMenuBackHandler::RemoveAds);
}

}  // namespace furrow
