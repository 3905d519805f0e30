/*
 * Connects the start menu's controls to the stored preferences and the canvas sound helpers. The
 * first frame applies the stored volume and sound switch, and later presses and slider moves write
 * new values and apply them at once. Volume and on/off have separate keys, so each can change
 * without the other.
 */
#include "levels/main_menue_ui.hpp"

#include "core/button_picture.hpp"
#include "core/canvas_sound.hpp"
#include "core/number_text.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/ui/slider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The menu plays at half volume until the player moves the slider.
constexpr float kMenuDefaultVolume = 0.5f;

}  // namespace

void MainMenueUI::on_first_frame() {
    // Restores normal speed, because a level may have left the time scale close to zero when its
    // help dialog was open.
    game_time().time_scale = 1.0f;
    LevelNO = prefs().get_int(kLevelNo, 0);
    UnLockedLev = prefs().get_int(kUnLocked, 0);
    RateUsButton->set_active(LevelNO >= 1);
    set_canvas_volume(prefs().get_float(kVolumevaluefromslider, kMenuDefaultVolume));
    // Here nonzero means on, the opposite of the kSoundOn flag used by SoundSettings. With nothing
    // stored the value is 0, so the sources are switched off and the off picture shows.
    int sound = prefs().get_int(kSoundOnOff, 0);
    log_info("value" + std::to_string(sound));
    set_canvas_sound_enabled(sound != 0);
    set_button_picture(soundbtn, sound != 0 ? soundon : soundoff);
}

void MainMenueUI::PlayButtonClick() { world().load_scene("LevelSelection"); }

void MainMenueUI::SoundOnOff() {
    // The helper returns the state after the flip, so the picture is chosen from the new state.
    bool now_on = toggle_canvas_sound();
    set_button_picture(soundbtn, now_on ? soundon : soundoff);
    log_info("clic" + std::to_string(prefs().get_int(kSoundOnOff, 0)));
}

void MainMenueUI::ShowDialouge() { SettingDialouge->set_active(true); }

void MainMenueUI::HideDialouge() { SettingDialouge->set_active(false); }

void MainMenueUI::SliderValue() {
    prefs().set_float(kVolumevaluefromslider, volumeslider->normalized_value());
    // Reads back what was just written, so the volume applied is the stored one.
    float volume = prefs().get_float(kVolumevaluefromslider, 0.0f);
    log_info(number_text(volume));
    set_canvas_volume(volume);
}

void MainMenueUI::fields(FieldVisitor& v) {
    v("LevelNO", LevelNO);
    v("UnLockedLev", UnLockedLev);
    v("RateUsButton", RateUsButton);
    v("SettingDialouge", SettingDialouge);
    v("soundbtn", soundbtn);
    v("soundon", soundon);
    v("soundoff", soundoff);
    v("canvas", canvas);
    v("volumeslider", volumeslider);
}

void MainMenueUI::methods(MethodTable<MainMenueUI>& m) {
    m.add("PlayButtonClick", &MainMenueUI::PlayButtonClick);
    m.add("SoundOnOff", &MainMenueUI::SoundOnOff);
    m.add("ShowDialouge", &MainMenueUI::ShowDialouge);
    m.add("HideDialouge", &MainMenueUI::HideDialouge);
    m.add("SliderValue", &MainMenueUI::SliderValue);
}

}  // namespace furrow
