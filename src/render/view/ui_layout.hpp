#pragma once
// Screen-space layout of the widget trees: where every active widget lands in window pixels, in
// drawing order. GL-free, so that pointer input and the tests use the same layout the renderer draws.
//
// Widgets are laid out on a 1280x720 reference screen scaled to the window by the side that limits
// it (the smaller of width/1280 and height/720), so the whole reference screen always fits and
// anchored HUD elements spread to the edges of wider or taller windows. A widget is drawn where its
// Rect places it, moved by its Transform's local position (reference pixels) and turned and scaled
// about its pivot by the Transform's turn about the view axis and its scale.

#include <vector>

#include "platform/math.hpp"
#include "platform/ui/canvas.hpp"

namespace furrow {

class World;
class GameObject;
class Rect;

/// A rectangle in window pixels: origin bottom left, y up.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    /// The point as 0..1 of the rectangle ((0, 0) bottom left); the centre for an empty rectangle.
    Vec2 normalised(Vec2 p) const { return {w > 0.0f ? (p.x - x) / w : 0.5f, h > 0.0f ? (p.y - y) / h : 0.5f}; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Where a widget's own rectangle lands on screen when it or a parent is turned about the view
/// axis (a steering wheel's picture): screen = M * local. Identity for most widgets.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 inverse() const;
    Affine2 operator*(const Affine2& o) const;
    /// A turn by `radians` counter-clockwise about `centre`.
    static Affine2 turn(float radians, Vec2 centre);
    /// A scale by `factor` (per axis) about `centre`.
    static Affine2 scale(Vec2 factor, Vec2 centre);
    bool identity() const { return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f; }
};

/// Where a widget's Rect lands in its parent's rectangle: the anchors span a part of the parent,
/// `size` is added to that span (in reference pixels), and the pivot sits `offset` away from the
/// anchors' point at the pivot.
ScreenRect place_rect(const Rect& rect, const ScreenRect& parent, float scale);

struct LaidOutWidget {
    GameObject* object = nullptr;
    /// The rectangle in the widget's own frame; on screen through `transform`.
    ScreenRect rect;
    Affine2 transform;
    int canvas = 0;  // which canvas, in drawing order
    int depth = 0;   // 0 for the canvas object itself

    /// A window point in the rectangle's frame.
    Vec2 local(Vec2 point) const { return transform.identity() ? point : transform.inverse().apply(point); }
    bool contains(Vec2 point) const { return rect.contains(local(point)); }
    /// A window point as 0..1 of the rectangle, (0, 0) its bottom left.
    Vec2 normalised(Vec2 point) const { return rect.normalised(local(point)); }
};

/// Every active object under every enabled root canvas, parents before children and siblings in
/// order; canvases by sort_order (ties in scene order). Later entries draw over earlier ones.
struct UiLayout {
    float scale = 1.0f;
    ScreenRect screen;
    std::vector<LaidOutWidget> widgets;

    /// The entry of an object, or null when it is not laid out.
    const LaidOutWidget* find(const GameObject& object) const;
};

/// Lays out the world's interface for a window of `width` x `height` pixels. The pointers in the
/// result are valid until the world runs its next frame.
UiLayout lay_out_ui(const World& world, float width, float height);

}  // namespace furrow
