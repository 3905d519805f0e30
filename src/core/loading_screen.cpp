/*
 * Two behaviours that both set the game's time scale. LoadingManager starts a held background load
 * on its first frame; on_frame then polls it through asyncOper and, once it reaches 0.9, fills the
 * bar, restores normal speed and releases the switch. LoadingDisablingScript instead stops time
 * when it loads and starts it again when its button is pressed.
 */
#include "core/loading_screen.hpp"

#include <cmath>

#include "platform/log.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

constexpr float kHeldProgress = 0.9f;  // the engine holds a load here until activation is allowed

void set_time_scale(float scale) { game_time().time_scale = scale; }

}  // namespace

// ---- loading screen ----------------------------------------------------------------------------

void LoadingManager::on_load() {
    PleaseWaitText->set_active(true);
    PlayButton->set_active(false);
}

void LoadingManager::on_first_frame() { startLoading(); }

void LoadingManager::startLoading() { start_sequence(load()); }

Sequence LoadingManager::load() {
    asyncOper = world().load_scene_async(LevelName);
    // Set before the sequence first waits, so that a quick load cannot switch scenes before
    // on_frame has shown a full bar.
    asyncOper->allow_scene_activation = false;
    co_await wait_load(asyncOper);
}

void LoadingManager::on_frame() {
    // Null until load() has run, so earlier frames leave the bar and text untouched.
    if (!asyncOper) return;
    loadingSlider->set_value(asyncOper->progress);
    if (asyncOper->progress >= kHeldProgress) {
        // A held load stops at 0.9, which would leave the text at 90 %; writing 1.0 here makes num
        // 100 and the text "Loading 100 %". This branch repeats each frame until the scene goes.
        loadingSlider->set_value(1.0f);
        log_info("Loading");
        PleaseWaitText->set_active(false);
        set_time_scale(1.0f);
        ActivateScene();
    }
    // Float arithmetic as shown: 0.45 gives 45 and 0.451 gives 46.
    num = loadingSlider->value() * 100.0f;
    loadingText->text = "Loading " + std::to_string(static_cast<int>(std::ceil(num))) + " %";
}

void LoadingManager::ActivateScene() {
    if (asyncOper) asyncOper->allow_scene_activation = true;
}

void LoadingManager::PlayButtonOnClick() {
    set_time_scale(1.0f);
    ActivateScene();
}

void LoadingManager::fields(FieldVisitor& v) {
    v("LevelName", LevelName);
    v("loadingSlider", loadingSlider);
    v("loadingText", loadingText);
    v("PleaseWaitText", PleaseWaitText);
    v("PlayButton", PlayButton);
    v("num", num);
}

void LoadingManager::methods(MethodTable<LoadingManager>& m) {
    m.add("startLoading", &LoadingManager::startLoading);
    m.add("ActivateScene", &LoadingManager::ActivateScene);
    m.add("PlayButtonOnClick", &LoadingManager::PlayButtonOnClick);
}

// ---- tap-to-start overlay ----------------------------------------------------------------------

void LoadingDisablingScript::on_load() {
    LoadingObjects->set_active(true);
    set_time_scale(0.0f);
}

void LoadingDisablingScript::ButtonPressed() {
    // Undoes the freeze from on_load; scaled waits in the scene make no progress before this.
    set_time_scale(1.0f);
    LoadingObjects->set_active(false);
    Button->set_active(false);
}

void LoadingDisablingScript::fields(FieldVisitor& v) {
    v("LoadingObjects", LoadingObjects);
    v("Button", Button);
}

void LoadingDisablingScript::methods(MethodTable<LoadingDisablingScript>& m) {
    m.add("ButtonPressed", &LoadingDisablingScript::ButtonPressed);
}

}  // namespace furrow
