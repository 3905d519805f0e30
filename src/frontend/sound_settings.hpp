#pragma once
// The source on/off sound family ("SoundOn", 1 = muted): one audio source chosen in the scene,
// switched from a settings dialog (SoundSettings) and applied on load in any scene that carries
// a SoundControllerInWholeGame.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class AudioSource;

/// The settings dialog of the family: exactly one of the on and off buttons shows the state.
class SoundSettings : public Behaviour {
    FURROW_TYPE(SoundSettings)

public:
    Ref<GameObject> SoundSettingDialogue;
    Ref<GameObject> OnButton;   // shown while sound is on
    Ref<GameObject> OffButton;  // shown while sound is muted
    Ref<AudioSource> AudioLisner;

    /// Flips the state: buttons, stored flag and source.
    void SoundOnOffButtonOnClick();
    void DoneButtonOnClick();
    void SettingButtonOnClick();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<SoundSettings>& m);

private:
    void show_state(bool muted);
};

/// Applies the family's stored state to this scene's chosen source when the scene loads.
class SoundControllerInWholeGame : public Behaviour {
    FURROW_TYPE(SoundControllerInWholeGame)

public:
    Ref<AudioSource> AudioLisner;

    void on_load() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
