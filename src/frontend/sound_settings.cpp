/*
 * Keeps three things in step for one mute flag: the on and off buttons, the stored kSoundOn value
 * and whether the audio source is enabled. The first frame and each press of the toggle read the
 * flag from the preferences, so no copy is held in the object. The whole-game controller reads the
 * same key at load, which is how a choice made in the dialog reaches other scenes.
 */
#include "frontend/sound_settings.hpp"

#include "core/preference_keys.hpp"
#include "platform/audio.hpp"
#include "platform/world.hpp"

namespace furrow {

// ---- SoundSettings -----------------------------------------------------------------------------

void SoundSettings::on_first_frame() {
    SoundSettingDialogue->set_active(false);
    show_state(prefs().get_int(kSoundOn, 0) != 0);
}

void SoundSettings::SoundOnOffButtonOnClick() {
    // The value read is the state before the press, so the lines below use it as the new "sound
    // on" state. With a stored 1 (muted), OnButton shows, 0 is stored and the source is enabled.
    bool muted = prefs().get_int(kSoundOn, 0) != 0;
    // Each press flips the state.
    OnButton->set_active(muted);
    OffButton->set_active(!muted);
    prefs().set_int(kSoundOn, muted ? 0 : 1);
    AudioLisner->set_enabled(muted);
}

void SoundSettings::DoneButtonOnClick() { SoundSettingDialogue->set_active(false); }

void SoundSettings::SettingButtonOnClick() { SoundSettingDialogue->set_active(true); }

void SoundSettings::show_state(bool muted) {
    OnButton->set_active(!muted);
    OffButton->set_active(muted);
    AudioLisner->set_enabled(!muted);
}

void SoundSettings::fields(FieldVisitor& v) {
    v("SoundSettingDialogue", SoundSettingDialogue);
    v("OnButton", OnButton);
    v("OffButton", OffButton);
    v("AudioLisner", AudioLisner);
}

void SoundSettings::methods(MethodTable<SoundSettings>& m) {
    m.add("SoundOnOffButtonOnClick", &SoundSettings::SoundOnOffButtonOnClick);
    m.add("DoneButtonOnClick", &SoundSettings::DoneButtonOnClick);
    m.add("SettingButtonOnClick", &SoundSettings::SettingButtonOnClick);
}

// ---- SoundControllerInWholeGame ----------------------------------------------------------------

void SoundControllerInWholeGame::on_load() { AudioLisner->set_enabled(prefs().get_int(kSoundOn, 0) == 0); }

void SoundControllerInWholeGame::fields(FieldVisitor& v) { v("AudioLisner", AudioLisner); }

}  // namespace furrow
