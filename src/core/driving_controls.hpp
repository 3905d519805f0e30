#pragma once
// The on-screen driving controls' stored values (pedal, steering buttons, steering wheel,
// handbrake) back at rest. A control held while its scene goes (the back key with a finger on the
// pedal, the game quit during a bay's ending show, which holds the handbrake) never writes its
// release, so every level and episode starts its play from here.

#include <string_view>

#include "core/preference_keys.hpp"
#include "platform/preferences.hpp"

namespace furrow {

inline void release_driving_controls(Preferences& store) {
    for (std::string_view key : {kRace, kMove, kSteer, kBrake}) store.set_float(key, 0.0f);
}

}  // namespace furrow
