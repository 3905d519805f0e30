/*
 * Browses the vehicle row by `index` and stores the choice on leaving. Browsing and the price
 * display are separate: Buy_Or_NotBough has to be called after a move for the price to match the
 * vehicle shown.
 */
#include "episodes/my_selection_script.hpp"

#include "core/preference_keys.hpp"
#include "episodes/vehicle_row.hpp"
#include "platform/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {

// Stored once at the start; browsing moves `index` without updating this key.
void MySelectionScript::on_first_frame() { prefs().set_int(kSelect, index); }

void MySelectionScript::NextButton() { show_next_vehicle(Container->transform(), index); }

void MySelectionScript::PreviousButton() {
    log_info("test");
    show_previous_vehicle(Container->transform(), index);
}

void MySelectionScript::Buy_Or_NotBough() {
    const Transform& row = Container->transform();
    AutoPrice->text = std::to_string(vehicle_price(row, index));
    if (vehicle_owned(row, index)) _Next->interactable = true;
}

void MySelectionScript::Next() {
    // Stored before the load is requested, so the choice is in place when the next scene starts.
    prefs().set_int(kAuto, index);
    world().load_scene_async("EpisodeSelection");
}

void MySelectionScript::fields(FieldVisitor& v) {
    v("AutoPrice", AutoPrice);
    v("index", index);
    v("Container", Container);
    v("_Next", _Next);
    v("_Buy", _Buy);
}

void MySelectionScript::methods(MethodTable<MySelectionScript>& m) {
    m.add("NextButton", &MySelectionScript::NextButton);
    m.add("PreviousButton", &MySelectionScript::PreviousButton);
    m.add("Buy_Or_NotBough", &MySelectionScript::Buy_Or_NotBough);
    m.add("Next", &MySelectionScript::Next);
}

}  // namespace furrow
