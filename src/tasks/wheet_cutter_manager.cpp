/*
 * Counts crop contacts into the progress bar and switches a grain effect with delays. Entry
 * schedules the effect and the stalk's removal and adds to currentValue; leaving schedules the
 * hiding and puts away the animation button. Sliderfilling acts on the total in its own on_frame.
 */
#include "tasks/wheet_cutter_manager.hpp"

#include "platform/physics/collider.hpp"
#include "platform/world.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {
namespace {

constexpr float kStalkValue = 0.8f;        // 250 stalks fill the default bar of 200
constexpr float kStalkRemoveDelay = 0.2f;  // the stalk stays briefly, so a quick re-entry counts again
constexpr double kGrainShowDelay = 2.0;
constexpr double kGrainHideDelay = 3.0;

bool is_stalk(const Collider& c) { return c.game_object().compare_tag("wheet"); }

}  // namespace

// Replaces the bar's own maximum, 50 by default; against 50, 63 stalks would already fill it.
void WheetCutterManager::on_first_frame() { sliderValue->MaxValue = maxHealthFactor; }

void WheetCutterManager::on_trigger_enter(Collider& other) {
    if (!is_stalk(other)) return;
    IsIn = false;
    GrainParticalOn();
    world().destroy(&other.game_object(), kStalkRemoveDelay);
    sliderValue->currentValue += kStalkValue;
}

void WheetCutterManager::on_trigger_leave(Collider& other) {
    if (!is_stalk(other)) return;
    GrainParticalOff();
    IsIn = true;
    if (aniamtionBtn->active_self()) aniamtionBtn->set_active(false);
}

// A stalk entering at 0 s and leaving at 0.5 s shows the effect at 2 s and hides it at 3.5 s; a
// second one entering at 1 s shows it at 3 s, before that same hide.
void WheetCutterManager::GrainParticalOn() { start_sequence(show_grain()); }

void WheetCutterManager::GrainParticalOff() { start_sequence(hide_grain()); }

Sequence WheetCutterManager::show_grain() {
    co_await seconds(kGrainShowDelay);
    WheetPartical->set_active(true);
}

Sequence WheetCutterManager::hide_grain() {
    co_await seconds(kGrainHideDelay);
    WheetPartical->set_active(false);
}

void WheetCutterManager::fields(FieldVisitor& v) {
    v("sliderValue", sliderValue);
    v("WheetPartical", WheetPartical);
    v("maxHealthFactor", maxHealthFactor);
    v("aniamtionBtn", aniamtionBtn);
    v("IsIn", IsIn);
}

void WheetCutterManager::methods(MethodTable<WheetCutterManager>& m) {
    m.add("GrainParticalOn", &WheetCutterManager::GrainParticalOn);
    m.add("GrainParticalOff", &WheetCutterManager::GrainParticalOff);
}

}  // namespace furrow
