/*
 * Resolves a screen point against a finished layout. The widgets are searched from the last laid
 * out to the first, so what paints on top is asked first; the first that catches the point ends
 * the search. From there control climbs the parents, looking each up in the same layout, until one
 * takes pointer events.
 */
#include "render/view/ui_hit_test.hpp"

#include "platform/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {
namespace {

bool catches_pointer(const GameObject& object) {
    if (takes_pointer(object)) return true;
    const Image* image = object.get_component<Image>();
    return image && image->enabled();
}

}  // namespace

bool takes_pointer(const GameObject& object) {
    for (const auto& c : object.components()) {
        // A matching component that is not a Behaviour has no enabled switch and counts as on.
        bool kind = dynamic_cast<const PointerTarget*>(c.get()) || dynamic_cast<const InputField*>(c.get());
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (kind && (!b || b->enabled())) return true;
    }
    return false;
}

UiHit hit_test(const UiLayout& layout, Vec2 point) {
    UiHit hit;
    for (auto it = layout.widgets.rbegin(); it != layout.widgets.rend(); ++it) {
        if (!it->contains(point) || !catches_pointer(*it->object)) continue;
        hit.caught = it->object;
        // Up to the owner; it stops at the canvas object, the top of the laid-out tree.
        for (const LaidOutWidget* w = &*it; w;) {
            if (takes_pointer(*w->object)) {
                hit.target = w->object;
                hit.widget = *w;
                hit.position = w->normalised(point);
                return hit;
            }
            Transform* parent = w->depth > 0 ? w->object->transform().parent() : nullptr;
            w = parent ? layout.find(parent->game_object()) : nullptr;
        }
        // Caught without an owner: target stays null, and the widgets underneath are not tried.
        return hit;
    }
    return hit;
}

}  // namespace furrow
