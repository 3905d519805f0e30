/*
 * Builds UI trees from the top down: canvas() makes a parentless root in the given World, and
 * widget() hangs an object with a Rect under it or under another widget.
 */
#pragma once
// Small widget trees built in a test: a canvas and children with a Rect each.

#include <string>

#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow::test {

struct RectPlace {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
};

inline GameObject* canvas(World& world, const std::string& name, int sort_order = 0) {
    GameObject* o = world.create(name);
    o->add_component<Canvas>()->sort_order = sort_order;
    return o;
}

// The parent is dereferenced at once, so it must not be null. The place is copied field by field,
// so changing it afterwards leaves the widget as built.
inline GameObject* widget(World& world, const std::string& name, GameObject* parent, const RectPlace& place = {}) {
    GameObject* o = world.create(name, &parent->transform());
    Rect* r = o->add_component<Rect>();
    r->anchor_min = place.anchor_min;
    r->anchor_max = place.anchor_max;
    r->pivot = place.pivot;
    r->offset = place.offset;
    r->size = place.size;
    return o;
}

}  // namespace furrow::test
