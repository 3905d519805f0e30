/*
 * Flips one flag and sets both the game's time scale and the panel's visibility from it, so that
 * the three agree after each toggle.
 */
#include "frontend/pause_switch.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

void PauseSwitch::Toggle() {
    paused = !paused;
    // Resuming sets the scale to 1, not to the value it had before the pause.
    game_time().time_scale = paused ? 0.0f : 1.0f;
    if (GameObject* p = panel.get()) p->set_active(paused);
    log_info(paused ? "Pause" : "Resume");
}

void PauseSwitch::fields(FieldVisitor& v) {
    v("panel", panel);
    v("paused", paused);
}

void PauseSwitch::methods(MethodTable<PauseSwitch>& m) { m.add("Toggle", &PauseSwitch::Toggle); }

}  // namespace furrow
