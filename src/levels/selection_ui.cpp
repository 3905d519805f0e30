/*
 * Turns a press on a level button into stored preferences and a scene change. The first frame
 * stores the unlock count, reads it back with the last level, and applies the sound settings; a
 * press then compares its number with that count and either starts play or shows the locked
 * dialog. The choice reaches the gameplay scene through kLevelNo and kActualLevel. UnLockedLev is
 * 0 until the first frame has run, so a press before that would find every level locked.
 */
#include "levels/selection_ui.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "core/canvas_sound.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Buttons 10 and 11 have no content of their own: they play one of the levels 0..8.
constexpr int kFirstRandomButton = 10;
constexpr int kLastRandomButton = 11;
constexpr int kRandomDraws = 10000;
constexpr int kRandomLevels = 9;

void request_interstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAdsInCounter();
}

}  // namespace

void SelectionUI::on_first_frame() {
    // Stored before kUnLocked is read below, so UnLockedLev becomes kLevelCount whatever an
    // earlier run left there.
    prefs().set_int(kUnLocked, kLevelCount);
    prefs().save();
    LockedDialouge->set_active(false);
    LevelNO = prefs().get_int(kLevelNo, 0);
    UnLockedLev = prefs().get_int(kUnLocked, 0);
    log_info("Level No is &&&&& " + std::to_string(LevelNO));
    log_info("Level unlock is &&&&& " + std::to_string(UnLockedLev));
    if (prefs().get_int(kSoundOnOff, 0) != 0) {
        // With sound on but no volume stored, the default 0.0f leaves the sources enabled and
        // silent.
        float volume = prefs().get_float(kVolumevaluefromslider, 0.0f);
        for (AudioSource* source : canvas_audio_sources()) {
            source->set_enabled(true);
            source->set_volume(volume);
        }
    } else {
        set_canvas_sound_enabled(false);
    }
}

void SelectionUI::LevelSeletedButtonPressed(int a) {
    if (a < UnLockedLev) {
        if (a == kFirstRandomButton || a == kLastRandomButton) {
            // The button number is stored before the draw replaces `a`. Button 11 with a draw of
            // 4321 stores 11 here and 4321 % 9 = 1 as the level.
            prefs().set_int(kActualLevel, a);
            a = world().random().range(0, kRandomDraws) % kRandomLevels;
        } else {
            // Clears the button of an earlier random level; UIHandler::LeveUpButtonPressed would
            // otherwise advance from that button instead of from this level.
            prefs().set_int(kActualLevel, -1);
        }
        LockedDialouge->set_active(false);
        prefs().set_int(kLevelNo, a);
        world().load_scene("MainGameplay");
        // UIHandler's home and next buttons change scene without touching the time scale, so
        // normal speed is set here.
        game_time().time_scale = 1.0f;
    } else {
        LockedDialouge->set_active(true);
    }
    request_interstitial();
}

void SelectionUI::LockedDialogueHiding() { LockedDialouge->set_active(false); }

void SelectionUI::BackToMainMenuButtonPressed() {
    request_interstitial();
    world().load_scene("MainMenue");
}

void SelectionUI::HideCurrentObject(GameObject* object) { Ref<GameObject>(object)->set_active(false); }

// at() throws std::out_of_range for a bad index; a negative pCat turns into a huge unsigned value
// and throws too.
void SelectionUI::showCurrentCatagry(int pCat) { LockedObjects.at(static_cast<std::size_t>(pCat))->set_active(true); }

void SelectionUI::fields(FieldVisitor& v) {
    v("LevelNO", LevelNO);
    v("UnLockedLev", UnLockedLev);
    v("LockedObjects", LockedObjects);
    v("LockedDialouge", LockedDialouge);
}

void SelectionUI::methods(MethodTable<SelectionUI>& m) {
    m.add("LevelSeletedButtonPressed", &SelectionUI::LevelSeletedButtonPressed);
    m.add("LockedDialogueHiding", &SelectionUI::LockedDialogueHiding);
    m.add("BackToMainMenuButtonPressed", &SelectionUI::BackToMainMenuButtonPressed);
    m.add("HideCurrentObject", &SelectionUI::HideCurrentObject);
    m.add("showCurrentCatagry", &SelectionUI::showCurrentCatagry);
}

}  // namespace furrow
