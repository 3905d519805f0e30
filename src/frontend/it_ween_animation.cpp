/*
 * Slides the menu's dialogs, panel and buttons between pairs of on and off positions, giving each
 * move to the tween library. On the first frame the stored name flag picks the path: 0 brings in
 * the name dialog and sets the flag, and another value has the GettingUserName object switch its
 * panels before the main panel and the buttons come in. The panel's two methods also drive the
 * buttons, through a timed sequence on the way in and four simultaneous moves on the way out.
 */
#include "frontend/it_ween_animation.hpp"

#include "core/preference_keys.hpp"
#include "frontend/getting_user_name.hpp"
#include "platform/tween.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Every move of the menu is to a local position.
void slide(const Ref<GameObject>& object, const Vec3& to, const char* ease, float seconds) {
    // The object is dereferenced without a check, so a caller must pass a reference that is set.
    // `seconds` is the length of the move, not a delay before it.
    tween::move_to(*object, {{"position", to}, {"islocal", true}, {"easeType", ease}, {"time", seconds}});
}

}  // namespace

void ItWeenAnimation::on_first_frame() {
    // Looked up before the branch is taken, because the later-run path calls through `gun`. The
    // lookup replaces whatever the field held.
    gun = Ref<GettingUserName>(world().find_first<GettingUserName>());
    ShowingUsernameDialouge();
}

void ItWeenAnimation::ShowingUsernameDialouge() {
    // A key that was never stored reads as 0 and so counts as the first run.
    if (prefs().get_int(kNameEnter, 0) != 0) {
        // This comes before the slide, so that the main menu panel is already switched on when its
        // move starts.
        gun->HiddinngDialouge();
        ShowingMainmenueDialouge();
        return;
    }
    ShowingUsernameDialougeAgain();
}

void ItWeenAnimation::ShowingUsernameDialougeAgain() {
    slide(Dialaogeusername, DialaogeusernameOnPos, "easeOutBounce", 1.0f);
    // Set when the dialog is shown, not when a name is confirmed: a player who types nothing still
    // gets the main menu on the next entry. From the edit-name button the flag is usually 1
    // already and the write changes nothing.
    prefs().set_int(kNameEnter, 1);
}

void ItWeenAnimation::HiddinngUsernameDialouge() { slide(Dialaogeusername, DialaogeusernameOffPos, "linear", 1.0f); }

void ItWeenAnimation::ShowingMainmenueDialouge() {
    // The buttons do not wait for the panel. The first two start about 0.01 s and 0.51 s after
    // this call, while the panel is still on its 1 s way in.
    TypeText();
    slide(Dialaogemainmenue, DialaogemainmenueOnPos, "linear", 1.0f);
}

void ItWeenAnimation::HiddinngMainmenueDialouge() {
    slide(Dialaogemainmenue, DialaogemainmenueOffPos, "linear", 1.0f);
    ResetPlaybtn();
}

void ItWeenAnimation::ShowingSettinDialouge() { slide(SettingDialouge, SettingDialougeOnPos, "easeOutBounce", 1.0f); }

void ItWeenAnimation::HiddinngSettingDialouge() {
    slide(SettingDialouge, SettingDialougeOffPos, "easeOutBounce", 1.0f);
}

void ItWeenAnimation::ResetPlaybtn() {
    slide(Moreappsbtn, MoreappsbtnOffPos, "spring", 2.0f);
    slide(RateUsbtn, RateUsbtnOffPos, "easeOutBounce", 3.0f);
    slide(Settingbtn, SettingbtnOffPos, "easeOutBounce", 2.0f);
    slide(Playbtn, PlaybtnOffPos, "easeOutBounce", 1.0f);
}

void ItWeenAnimation::TypeText() { start_sequence(buttons_in()); }

// Each wait counts from the previous button's start, not from its arrival, so the moves overlap.
// The starts fall at about 0.01, 0.51, 1.01 and 1.51 s, and the play button arrives last, at about
// 2.51 s.
Sequence ItWeenAnimation::buttons_in() {
    co_await seconds(0.01);
    slide(Moreappsbtn, MoreappsbtnOnPos, "spring", 1.0f);
    co_await seconds(0.5);
    slide(RateUsbtn, RateUsbtnOnPos, "easeOutBounce", 1.0f);
    co_await seconds(0.5);
    slide(Settingbtn, SettingbtnOnPos, "easeOutBounce", 1.0f);
    co_await seconds(0.5);
    slide(Playbtn, PlaybtnOnPos, "easeOutBounce", 1.0f);
}

void ItWeenAnimation::fields(FieldVisitor& v) {
    v("Playbtn", Playbtn);
    v("Settingbtn", Settingbtn);
    v("RateUsbtn", RateUsbtn);
    v("Moreappsbtn", Moreappsbtn);
    v("SettingDialouge", SettingDialouge);
    v("Dialaogeusername", Dialaogeusername);
    v("Dialaogemainmenue", Dialaogemainmenue);
    v("PlaybtnOnPos", PlaybtnOnPos);
    v("SettingbtnOnPos", SettingbtnOnPos);
    v("RateUsbtnOnPos", RateUsbtnOnPos);
    v("MoreappsbtnOnPos", MoreappsbtnOnPos);
    v("SettingDialougeOnPos", SettingDialougeOnPos);
    v("DialaogeusernameOnPos", DialaogeusernameOnPos);
    v("DialaogemainmenueOnPos", DialaogemainmenueOnPos);
    v("PlaybtnOffPos", PlaybtnOffPos);
    v("SettingbtnOffPos", SettingbtnOffPos);
    v("RateUsbtnOffPos", RateUsbtnOffPos);
    v("MoreappsbtnOffPos", MoreappsbtnOffPos);
    v("SettingDialougeOffPos", SettingDialougeOffPos);
    v("DialaogeusernameOffPos", DialaogeusernameOffPos);
    v("DialaogemainmenueOffPos", DialaogemainmenueOffPos);
    v("gun", gun);
}

// The text names are separate from the C++ names, so renaming a method leaves its entry here under
// the old text.
void ItWeenAnimation::methods(MethodTable<ItWeenAnimation>& m) {
    m.add("ShowingUsernameDialouge", &ItWeenAnimation::ShowingUsernameDialouge);
    m.add("ShowingUsernameDialougeAgain", &ItWeenAnimation::ShowingUsernameDialougeAgain);
    m.add("HiddinngUsernameDialouge", &ItWeenAnimation::HiddinngUsernameDialouge);
    m.add("ShowingMainmenueDialouge", &ItWeenAnimation::ShowingMainmenueDialouge);
    m.add("HiddinngMainmenueDialouge", &ItWeenAnimation::HiddinngMainmenueDialouge);
    m.add("ShowingSettinDialouge", &ItWeenAnimation::ShowingSettinDialouge);
    m.add("HiddinngSettingDialouge", &ItWeenAnimation::HiddinngSettingDialouge);
    m.add("ResetPlaybtn", &ItWeenAnimation::ResetPlaybtn);
    m.add("TypeText", &ItWeenAnimation::TypeText);
}

}  // namespace furrow
