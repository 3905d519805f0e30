/*
 * Turns the world's canvases into one flat list of placed widgets. Root canvases are sorted, then
 * each tree is walked depth first, every widget getting an unturned rectangle in pixels and a
 * separate transform that carries the turns and scales of its ancestors and itself. Parents come
 * before their children and lower canvases before higher ones, an order the hit test reads
 * backwards.
 */
#include "render/view/ui_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// A canvas inside another canvas's tree draws with that tree, not as a root of its own.
bool under_another_canvas(const GameObject& object) {
    // The walk starts at the parent, so the object's own Canvas does not count; an ancestor's
    // counts even when disabled.
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->game_object().get_component<Canvas>()) return true;
    return false;
}

// The object's turn about the view axis, counter-clockwise on screen: where its right axis points.
float screen_turn(const GameObject& object) {
    Vec3 right = object.transform().local_rotation() * kRight;
    float turn = std::atan2(right.y, right.x);
    // Rounding noise becomes exactly zero, which lets lay_out_tree skip the turn.
    return std::fabs(turn) < 1e-6f ? 0.0f : turn;
}

void lay_out_tree(GameObject& object, const ScreenRect& rect, const Affine2& transform, int canvas, int depth,
                  float scale, std::vector<LaidOutWidget>& out) {
    out.push_back({&object, rect, transform, canvas, depth});
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->game_object();
        if (!c.active_in_hierarchy()) continue;
        const Rect* r = c.get_component<Rect>();
        const Transform& ct = c.transform();
        // Scaled to nothing, a widget and everything on it are out of sight and out of reach.
        Vec2 size_factor{ct.local_scale().x, ct.local_scale().y};
        if (std::fabs(size_factor.x) < 1e-6f || std::fabs(size_factor.y) < 1e-6f) continue;
        // An object without a Rect fills its parent, as a plain grouping object does.
        ScreenRect placed = r ? place_rect(*r, rect, scale) : rect;
        // Local positions are in reference units and come on top of the Rect's own placement: 10
        // at scale 2 moves the widget 20 pixels.
        placed.x += ct.local_position().x * scale;
        placed.y += ct.local_position().y * scale;
        Vec2 pivot = r ? Vec2(placed.x + r->pivot.x * placed.w, placed.y + r->pivot.y * placed.h) : placed.centre();
        // Factors are appended on the right, so a point is scaled first, then turned, then taken
        // through the ancestors' transforms. Both steps share the pivot, found in the unturned
        // rectangle.
        Affine2 t = transform;
        if (float turn = screen_turn(c); turn != 0.0f) t = t * Affine2::turn(turn, pivot);
        if (size_factor != Vec2(1.0f)) t = t * Affine2::scale(size_factor, pivot);
        lay_out_tree(c, placed, t, canvas, depth + 1, scale, out);
    }
}

}  // namespace

// Undoes x' = a*x + c*y + tx, y' = b*x + d*y + ty; the new translation is the old one taken
// through the inverted matrix and negated. A determinant near zero has no inverse and gives a
// default Affine2.
Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// The right operand acts on a point first, then the left.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// The translation keeps the centre in place: a quarter turn about (10, 0) gets the translation
// (10, -10), which brings (10, 0) back to itself.
Affine2 Affine2::turn(float radians, Vec2 centre) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, centre.x - cs * centre.x + sn * centre.y, centre.y - sn * centre.x - cs * centre.y};
}

Affine2 Affine2::scale(Vec2 factor, Vec2 centre) {
    return {factor.x, 0.0f, 0.0f, factor.y, centre.x - factor.x * centre.x, centre.y - factor.y * centre.y};
}

// Size adds to the span between the anchors. In a parent 800 wide at x 0, with scale 2 and pivot
// 0.5, anchors 0 and 1 with size -40 give a width of 720 at x 40; both anchors at 0.5 with size
// 100 give 200 at x 300.
ScreenRect place_rect(const Rect& rect, const ScreenRect& parent, float scale) {
    float ax0 = parent.x + rect.anchor_min.x * parent.w;
    float ax1 = parent.x + rect.anchor_max.x * parent.w;
    float ay0 = parent.y + rect.anchor_min.y * parent.h;
    float ay1 = parent.y + rect.anchor_max.y * parent.h;
    float w = (ax1 - ax0) + rect.size.x * scale;
    float h = (ay1 - ay0) + rect.size.y * scale;
    float px = lerp(ax0, ax1, rect.pivot.x) + rect.offset.x * scale;
    float py = lerp(ay0, ay1, rect.pivot.y) + rect.offset.y * scale;
    return {px - rect.pivot.x * w, py - rect.pivot.y * h, w, h};
}

// Compares addresses in a linear search; the result points into widgets, so it lasts only until
// that vector changes.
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
    // Canvases of equal sort_order keep the order the world visited them in, which a plain sort
    // would not promise.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int index = 0;
    // A root canvas covers the window whatever its own Rect says.
    for (const auto& [order, object] : roots)
        lay_out_tree(*object, layout.screen, Affine2{}, index++, 0, layout.scale, layout.widgets);
    return layout;
}

}  // namespace furrow
