#pragma once
// The main menu's motion: the name dialog, the main menu panel, its four buttons and the settings
// dialog slide between their on-screen and off-screen local positions. On entry it asks for the
// player's name (first run) or brings in the panel and, one after another, the buttons.

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/sequence.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class GettingUserName;

class ItWeenAnimation : public Behaviour {
    FURROW_TYPE(ItWeenAnimation)

public:
    Ref<GameObject> Playbtn, Settingbtn, RateUsbtn, Moreappsbtn;
    Ref<GameObject> SettingDialouge;
    Ref<GameObject> Dialaogeusername;
    Ref<GameObject> Dialaogemainmenue;
    Vec3 PlaybtnOnPos{0.0f}, SettingbtnOnPos{0.0f}, RateUsbtnOnPos{0.0f}, MoreappsbtnOnPos{0.0f},
        SettingDialougeOnPos{0.0f}, DialaogeusernameOnPos{0.0f}, DialaogemainmenueOnPos{0.0f};
    Vec3 PlaybtnOffPos{0.0f}, SettingbtnOffPos{0.0f}, RateUsbtnOffPos{0.0f}, MoreappsbtnOffPos{0.0f},
        SettingDialougeOffPos{0.0f}, DialaogeusernameOffPos{0.0f}, DialaogemainmenueOffPos{0.0f};
    Ref<GettingUserName> gun;  // the scene's first GettingUserName, found on entry

    /// First run ("NameEnter" 0): the name dialog bounces in and "NameEnter" = 1 at once; later
    /// the name dialog goes off and the main menu comes in.
    void ShowingUsernameDialouge();
    /// The name dialog bounces in again (the edit-name button).
    void ShowingUsernameDialougeAgain();
    void HiddinngUsernameDialouge();
    /// The panel slides in over 1 s and the buttons follow (`TypeText`).
    void ShowingMainmenueDialouge();
    /// The panel and all four buttons slide out at once.
    void HiddinngMainmenueDialouge();
    void ShowingSettinDialouge();
    void HiddinngSettingDialouge();
    /// All four buttons out together: play 1 s, more games and settings 2 s, rate 3 s.
    void ResetPlaybtn();
    /// The buttons in, 0.5 s of game time apart: more games, rate, settings, play.
    void TypeText();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ItWeenAnimation>& m);

private:
    Sequence buttons_in();
};

}  // namespace furrow
