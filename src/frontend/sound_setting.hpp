#pragma once
// The settings dialog of the on/off and volume sound family ("SoundOnOff", "volumevaluefromslider"):
// the on/off button switches every audio source on the scene object "Canvas", the slider sets the
// volume of one chosen source.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class AudioSource;
class Button;
class Slider;

class SoundSetting : public Behaviour {
    FURROW_TYPE(SoundSetting)

public:
    Ref<GameObject> SettingDialouge;
    Ref<Slider> volumeslider;       // its normalised value is stored as the volume
    Ref<Button> soundbtn;           // the on/off button; its picture shows the state
    std::string soundon;            // the button's picture while sound is on
    std::string soundoff;           // the button's picture while sound is off
    Ref<AudioSource> audiosources;  // the one source whose volume follows the slider

    void SliderValue();
    void SoundOnOff();
    void ShowDialogue();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<SoundSetting>& m);
};

}  // namespace furrow
