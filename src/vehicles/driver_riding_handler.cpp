/*
 * Maps trigger contacts to get-in buttons: entering and leaving both go through one helper, which
 * picks the button by the tag of the touched object and passes on whether to show or hide it.
 */
#include "vehicles/driver_riding_handler.hpp"

#include <string_view>

#include "core/preference_keys.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kRidingPoint = "ridingPoint";                // the second machine type
constexpr std::string_view kRidingPointTractor = "ridingPointTractor";  // tractor-type machines

}  // namespace

void DriverRidingHandler::on_first_frame() { LevelNumber = prefs().get_int(kLevelNo, 0); }

void DriverRidingHandler::on_trigger_enter(Collider& other) { show_button_for(other.game_object(), true); }

void DriverRidingHandler::on_trigger_leave(Collider& other) { show_button_for(other.game_object(), false); }

// An object with neither tag changes nothing, so other triggers can be walked through freely. A
// button reference is followed only when its tag matches, and the button's whole object is
// switched, not just the component.
void DriverRidingHandler::show_button_for(const GameObject& point, bool shown) {
    if (point.compare_tag(kRidingPoint)) RidingbuttonThreasure->game_object().set_active(shown);
    if (point.compare_tag(kRidingPointTractor)) Ridingbutton->game_object().set_active(shown);
}

void DriverRidingHandler::fields(FieldVisitor& v) {
    v("Ridingbutton", Ridingbutton);
    v("UnRidingbutton", UnRidingbutton);
    v("RidingbuttonThreasure", RidingbuttonThreasure);
    v("UnRidingbuttonThreasure", UnRidingbuttonThreasure);
    v("LevelNumber", LevelNumber);
}

}  // namespace furrow
