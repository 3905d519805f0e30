#pragma once
// The asynchronous loading screen with its progress bar and text, and the tap-to-start overlay
// that holds a scene frozen until the player taps.

#include <memory>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {

class Slider;
class Text;

/// Loads `LevelName` in the background, shows the progress, and switches as soon as the engine
/// holds the load at 0.9: no tap is needed, so `PlayButton` stays hidden.
class LoadingManager : public Behaviour {
    FURROW_TYPE(LoadingManager)

public:
    std::string LevelName;
    Ref<Slider> loadingSlider;
    Ref<Text> loadingText;
    Ref<GameObject> PleaseWaitText;
    Ref<GameObject> PlayButton;
    /// The background load under way. A handle, not an editor value, so it is not among the fields.
    std::shared_ptr<AsyncLoad> asyncOper;
    float num = 0.0f;  // last percentage shown: slider value times 100

    /// Button handler: starts the same background load as the screen's own start.
    void startLoading();
    /// Lets the pending load switch scenes.
    void ActivateScene();
    /// Button handler: normal speed, then the switch.
    void PlayButtonOnClick();

    void on_load() override;
    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<LoadingManager>& m);

private:
    Sequence load();  // the background load, held back until ActivateScene
};

/// Shows `LoadingObjects` over a frozen scene (time scale 0) until `Button` is pressed.
class LoadingDisablingScript : public Behaviour {
    FURROW_TYPE(LoadingDisablingScript)

public:
    Ref<GameObject> LoadingObjects;
    Ref<GameObject> Button;

    /// Button handler: normal speed, and the overlay and its button go.
    void ButtonPressed();

    void on_load() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<LoadingDisablingScript>& m);
};

}  // namespace furrow
