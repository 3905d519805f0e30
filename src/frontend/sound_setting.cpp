/*
 * Applies the stored sound settings on entry and stores changes made in the settings dialog. The
 * slider's value goes into the preferences and from there to one chosen source, while the on/off
 * state is handled by the shared canvas sound functions and only shown here, by the button's
 * picture.
 */
#include "frontend/sound_setting.hpp"

#include "core/button_picture.hpp"
#include "core/canvas_sound.hpp"
#include "core/number_text.hpp"
#include "core/preference_keys.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/ui/slider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Until the slider has been moved, the chosen source plays at half volume on entry, and at full
// volume when applied from the slider.
constexpr float kEntryDefaultVolume = 0.5f;
constexpr float kSliderDefaultVolume = 1.0f;

}  // namespace

void SoundSetting::on_first_frame() {
    // Game time runs at normal speed from entry, whatever scale was set before.
    game_time().time_scale = 1.0f;
    // This read falls back to 0 and the one below to 0.5, so with nothing stored the log shows 0
    // while the source plays at half volume.
    log_info("Slider playerpref" + number_text(prefs().get_float(kVolumevaluefromslider, 0.0f)));
    audiosources->set_volume(prefs().get_float(kVolumevaluefromslider, kEntryDefaultVolume));
    log_info("Slider vslue" + number_text(audiosources->volume));
    // The slider keeps the position the scene gives it.
    bool sound_on = prefs().get_int(kSoundOnOff, 0) != 0;
    // An absent key reads as 0, which means sound off. The sources and the picture are both set
    // from this one value so that they agree.
    set_canvas_sound_enabled(sound_on);
    set_button_picture(soundbtn, sound_on ? soundon : soundoff);
}

void SoundSetting::SliderValue() {
    // The normalised value is the slider's place within its range, so a slider from 0 to 10
    // standing at 5 stores 0.5.
    prefs().set_float(kVolumevaluefromslider, volumeslider->normalized_value());
    log_info(number_text(prefs().get_float(kVolumevaluefromslider, 0.0f)));
    audiosources->set_volume(prefs().get_float(kVolumevaluefromslider, kSliderDefaultVolume));
}

void SoundSetting::SoundOnOff() {
    // The picture follows the state that the toggle returns, so no copy of it is kept here.
    bool now_on = toggle_canvas_sound();
    set_button_picture(soundbtn, now_on ? soundon : soundoff);
    log_info("clic" + std::to_string(prefs().get_int(kSoundOnOff, 0)));
}

void SoundSetting::ShowDialogue() { SettingDialouge->set_active(true); }

void SoundSetting::fields(FieldVisitor& v) {
    v("SettingDialouge", SettingDialouge);
    v("volumeslider", volumeslider);
    v("soundbtn", soundbtn);
    v("soundon", soundon);
    v("soundoff", soundoff);
    v("audiosources", audiosources);
}

void SoundSetting::methods(MethodTable<SoundSetting>& m) {
    m.add("SliderValue", &SoundSetting::SliderValue);
    m.add("SoundOnOff", &SoundSetting::SoundOnOff);
    m.add("ShowDialogue", &SoundSetting::ShowDialogue);
}

}  // namespace furrow
