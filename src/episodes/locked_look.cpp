/*
 * Copies the state of a Button to its cover after each frame, and throws if the object has no
 * Button.
 */
#include "episodes/locked_look.hpp"

#include "platform/ui/button.hpp"

namespace furrow {

void LockedLook::on_after_frame() {
    const Button* button = game_object().get_component<Button>();
    if (!button) throw MissingObjectError(name() + ": LockedLook needs a Button on its object");
    bool locked = !button->interactable;
    // Comparing first limits set_active to real changes instead of a call every frame.
    if (Locked->active_self() != locked) Locked->set_active(locked);
}

void LockedLook::fields(FieldVisitor& v) { v("Locked", Locked); }

}  // namespace furrow
