/*
 * Hands the four pointer events to a visitor by name, to read or write.
 */
#include "platform/ui/event_trigger.hpp"

namespace furrow {

void EventTrigger::fields(FieldVisitor& v) {
    v("on_pointer_down", on_pointer_down);
    v("on_pointer_up", on_pointer_up);
    v("on_pointer_click", on_pointer_click);
    v("on_drag", on_drag);
}

}  // namespace furrow
