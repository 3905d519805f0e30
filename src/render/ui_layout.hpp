#pragma once
// Screen-space layout of the widget trees: where every active widget lands in window pixels, in
// drawing order. GL-free, so that pointer input and the tests use the same layout the renderer draws.
//
// Widgets are laid out on a 1280x720 reference screen scaled to the window by the side that limits
// it (the smaller of width/1280 and height/720), so the whole reference screen always fits and
// anchored HUD elements spread to the edges of wider or taller windows.

#include <vector>

#include "platform/math.hpp"

namespace furrow {

class World;
class GameObject;
class Rect;

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

/// A rectangle in window pixels: origin bottom left, y up.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    /// The point as 0..1 of the rectangle ((0, 0) bottom left); the centre for an empty rectangle.
    Vec2 normalised(Vec2 p) const {
        return {w > 0.0f ? (p.x - x) / w : 0.5f, h > 0.0f ? (p.y - y) / h : 0.5f};
    }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Window pixels per reference pixel for a window of this size (0 for an empty window).
float reference_scale(float width, float height);

/// Where a widget's Rect lands in its parent's rectangle: the anchors span a part of the parent,
/// `size` is added to that span (in reference pixels), and the pivot sits `offset` away from the
/// anchors' point at the pivot.
ScreenRect place_rect(const Rect& rect, const ScreenRect& parent, float scale);

struct LaidOutWidget {
    GameObject* object = nullptr;
    ScreenRect rect;
    int canvas = 0;  // which canvas, in drawing order
    int depth = 0;   // 0 for the canvas object itself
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
