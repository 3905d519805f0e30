/*
 * Turns the world's canvas trees into one flat list of window-pixel rectangles in drawing order.
 * lay_out_ui() picks and sorts the root canvases, then lay_out_tree() walks each one depth first,
 * with place_rect() deriving a child's rectangle from its parent's. Nothing is kept between calls,
 * and the entries point at the world's own objects.
 */
#include "render/ui_layout.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// A canvas inside another canvas's tree draws with that tree, not as a root of its own.
bool under_another_canvas(const GameObject& object) {
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->game_object().get_component<Canvas>()) return true;
    return false;
}

void lay_out_tree(GameObject& object, const ScreenRect& rect, int canvas, int depth, float scale,
                  std::vector<LaidOutWidget>& out) {
    // Added before its children, so that they draw over it.
    out.push_back({&object, rect, canvas, depth});
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->game_object();
        // Leaves out the whole subtree, not just this object.
        if (!c.active_in_hierarchy()) continue;
        const Rect* r = c.get_component<Rect>();
        // An object without a Rect fills its parent, as a plain grouping object does.
        lay_out_tree(c, r ? place_rect(*r, rect, scale) : rect, canvas, depth + 1, scale, out);
    }
}

}  // namespace

float reference_scale(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    // A 1600x720 window gives min(1.25, 1) = 1.
    return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

ScreenRect place_rect(const Rect& rect, const ScreenRect& parent, float scale) {
    float ax0 = parent.x + rect.anchor_min.x * parent.w;
    float ax1 = parent.x + rect.anchor_max.x * parent.w;
    float ay0 = parent.y + rect.anchor_min.y * parent.h;
    float ay1 = parent.y + rect.anchor_max.y * parent.h;
    // With both anchors at 0.5 in a 1280-wide parent, size 200, pivot 0.5 and scale 1, w is 200,
    // px 640 and x 540. Anchors 0 and 1 with size -20 give w 1260 and x 10, a margin on both
    // sides.
    float w = (ax1 - ax0) + rect.size.x * scale;
    float h = (ay1 - ay0) + rect.size.y * scale;
    float px = lerp(ax0, ax1, rect.pivot.x) + rect.offset.x * scale;
    float py = lerp(ay0, ay1, rect.pivot.y) + rect.offset.y * scale;
    return {px - rect.pivot.x * w, py - rect.pivot.y * h, w, h};
}

const LaidOutWidget* UiLayout::find(const GameObject& object) const {
    for (const LaidOutWidget& w : widgets)
        if (w.object == &object) return &w;
    return nullptr;
}

UiLayout lay_out_ui(const World& world, float width, float height) {
    UiLayout layout;
    layout.scale = reference_scale(width, height);
    layout.screen = {0.0f, 0.0f, width, height};
    std::vector<std::pair<int, GameObject*>> roots;
    world.each_object([&](GameObject& o) {
        const Canvas* c = o.get_component<Canvas>();
        if (c && c->enabled() && !under_another_canvas(o)) roots.emplace_back(c->sort_order, &o);
    });
    // Stable, so equal sort orders keep the order in which the world gave them.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int index = 0;
    // A root canvas covers the window whatever its own Rect says.
    for (const auto& [order, object] : roots) lay_out_tree(*object, layout.screen, index++, 0, layout.scale, layout.widgets);
    return layout;
}

}  // namespace furrow
