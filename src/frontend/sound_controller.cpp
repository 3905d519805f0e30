/*
 * Keeps the stored mute flag, the master volume and two indicator objects in agreement. Entry
 * reads the flag and applies it; the two button handlers write it and apply the new state at once.
 */
#include "frontend/sound_controller.hpp"

#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Positions among this object's children, so reordering them in the scene swaps the indicators.
constexpr int kOnIndicator = 0;
constexpr int kOffIndicator = 1;

void set_master_volume(float volume) { world().device().master_volume = volume; }

}  // namespace

void SoundController::on_first_frame() {
    // Only the indicator of the stored state is shown; the other stays as the scene has it.
    if (prefs().get_int(kVol, 0) != 0) {
        set_master_volume(0.0f);
        indicator(kOffIndicator, true);
    } else {
        set_master_volume(1.0f);
        indicator(kOnIndicator, true);
    }
}

void SoundController::OnButton() {
    // The flag means muted, so sound on is stored as 0, which is also what an absent key reads as.
    prefs().set_int(kVol, 0);
    set_master_volume(1.0f);
    indicator(kOnIndicator, true);
    indicator(kOffIndicator, false);
}

void SoundController::OffButton() {
    prefs().set_int(kVol, 1);
    set_master_volume(0.0f);
    indicator(kOnIndicator, false);
    indicator(kOffIndicator, true);
}

// The child is used without a check, so the object needs at least two children.
void SoundController::indicator(int child, bool shown) { transform().child(child)->game_object().set_active(shown); }

void SoundController::methods(MethodTable<SoundController>& m) {
    m.add("OnButton", &SoundController::OnButton);
    m.add("OffButton", &SoundController::OffButton);
}

}  // namespace furrow
