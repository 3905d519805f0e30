/*
 * Swaps two object lists, so that one is visible while the other is hidden. Both swaps show first
 * and hide second, so an object placed in both lists ends up hidden.
 */
#include "levels/destroy_objects.hpp"

namespace furrow {
namespace {

void show_all(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& o : objects) o->set_active(shown);
}

}  // namespace

void DestroyObjects::on_first_frame() {
    TrukOffable->set_active(false);
    otherlevels();
    start_sequence(second_pass());
}

Sequence DestroyObjects::second_pass() {
    // The coroutine waits one frame here, so the second pass overrides whatever other objects
    // switched during the first frame.
    co_await next_frame();
    otherlevels();
}

void DestroyObjects::otherlevels() {
    show_all(objects_to_destroy, true);
    show_all(Showable, false);
}

void DestroyObjects::destroy_hide() {
    show_all(objects_to_destroy, false);
    show_all(Showable, true);
}

void DestroyObjects::fields(FieldVisitor& v) {
    v("objects_to_destroy", objects_to_destroy);
    v("Showable", Showable);
    v("TrukOffable", TrukOffable);
}

void DestroyObjects::methods(MethodTable<DestroyObjects>& m) {
    m.add("otherlevels", &DestroyObjects::otherlevels);
    m.add("destroy_hide", &DestroyObjects::destroy_hide);
}

}  // namespace furrow
