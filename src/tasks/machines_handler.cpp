/*
 * Switches the joint button as colliders tagged "CAR" enter and leave; no count of them is kept,
 * so the latest event alone decides whether the button shows.
 */
#include "tasks/machines_handler.hpp"

#include "platform/physics/collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"

namespace furrow {

void MachinesHandler::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("CAR")) JointButton->game_object().set_active(true);
}

void MachinesHandler::on_trigger_leave(Collider& other) {
    if (other.game_object().compare_tag("CAR")) JointButton->game_object().set_active(false);
}

void MachinesHandler::fields(FieldVisitor& v) {
    v("isAnimating", isAnimating);
    v("JointButton", JointButton);
    v("Healthbar", Healthbar);
}

}  // namespace furrow
