#pragma once
// The level family's start menu ("MainMenue"): play, the settings dialog with the sound toggle
// and the volume slider over the "Canvas" audio sources, and the rate button, shown once the
// player has got past the first level.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Button;
class Slider;

class MainMenueUI : public Behaviour {
    FURROW_TYPE(MainMenueUI)

public:
    int LevelNO = 0;      // "LevelNo" as read at start
    int UnLockedLev = 0;  // "UnLocked" as read at start
    Ref<GameObject> RateUsButton;
    Ref<GameObject> SettingDialouge;
    Ref<Button> soundbtn;  // the sound toggle; its picture shows the state
    std::string soundon;   // picture of the toggle while sound is on
    std::string soundoff;  // picture of the toggle while sound is off
    Ref<GameObject> canvas;
    Ref<Slider> volumeslider;

    /// Opens the level selection screen.
    void PlayButtonClick();
    /// Flips "SoundOnOff" and switches the "Canvas" sources with it.
    void SoundOnOff();
    void ShowDialouge();
    void HideDialouge();
    /// Stores the slider's position as the volume and applies it to the "Canvas" sources.
    void SliderValue();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MainMenueUI>& m);
};

}  // namespace furrow
