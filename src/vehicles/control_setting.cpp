/*
 * Turns pointer events into stored preference floats: every handler overwrites one key with a
 * fixed value. No state is kept here, so the stored float is all that a reader of the controls
 * gets to see.
 */
#include "vehicles/control_setting.hpp"

#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {

void ControlSetting::Race_D() { prefs().set_float(kRace, 1.0f); }
void ControlSetting::Race_U() { prefs().set_float(kRace, 0.0f); }
void ControlSetting::Reverse_D() { prefs().set_float(kRace, -1.0f); }
void ControlSetting::Reverse_U() { prefs().set_float(kRace, 0.0f); }
// Steering keeps one value for both directions: left down gives -1, right down then gives 1, and
// letting go of left gives 0 with right still held.
void ControlSetting::LeftDown() { prefs().set_float(kMove, -1.0f); }
void ControlSetting::LeftUp() { prefs().set_float(kMove, 0.0f); }
void ControlSetting::RightDown() { prefs().set_float(kMove, 1.0f); }
void ControlSetting::RightUp() { prefs().set_float(kMove, 0.0f); }
void ControlSetting::HB_D() { prefs().set_float(kBrake, 1.0f); }
void ControlSetting::HB_U() { prefs().set_float(kBrake, 0.0f); }
// Has no release counterpart: repeated presses leave the value at 1 until other code writes the
// key.
void ControlSetting::cam() { prefs().set_float(kCam, 1.0f); }

void ControlSetting::methods(MethodTable<ControlSetting>& m) {
    m.add("Race_D", &ControlSetting::Race_D);
    m.add("Race_U", &ControlSetting::Race_U);
    m.add("Reverse_D", &ControlSetting::Reverse_D);
    m.add("Reverse_U", &ControlSetting::Reverse_U);
    m.add("LeftDown", &ControlSetting::LeftDown);
    m.add("LeftUp", &ControlSetting::LeftUp);
    m.add("RightDown", &ControlSetting::RightDown);
    m.add("RightUp", &ControlSetting::RightUp);
    m.add("HB_D", &ControlSetting::HB_D);
    m.add("HB_U", &ControlSetting::HB_U);
    m.add("cam", &ControlSetting::cam);
}

}  // namespace furrow
