#pragma once
// The advertising family's main menu ("MainMenu"): what it shows on entry (the remove-ads button
// by the stored removal, the name request on the first run only), the back key that quits at
// once, closing the settings dialog, removing ads and the banner status of this screen.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class MainMenuBackHandler : public Behaviour {
    FURROW_TYPE(MainMenuBackHandler)

public:
    bool ShowBannerInThisScene = false;  // set on entry: true unless ads are removed
    Ref<GameObject> mainMenu;
    Ref<GameObject> askUserNameMenu;
    Ref<GameObject> settingMenu;
    Ref<GameObject> userNameMenu;
    Ref<GameObject> removeAdsBtn;
    Ref<GameObject> rateUsBtn;  // not used here

    /// First run ("NameEnter" 0): the name request, and "NameEnter" = 1 at once. Later: the main
    /// menu and the greeting.
    void ShowingUsernameDialouge();
    /// The AdMob banner on or off, as this screen wants it.
    void ShowingBannerStatus();
    /// Hides the settings dialog and asks for an interstitial.
    void HideSettingDialog();
    /// Hides the button, stores "RemoveAds" = 1 and saves at once, then switches advertising off.
    void RemoveAds();

    void on_first_frame() override;
    /// The back key quits the game at once, whatever dialog is open.
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MainMenuBackHandler>& m);
};

}  // namespace furrow
