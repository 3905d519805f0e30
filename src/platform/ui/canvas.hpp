#pragma once
// Screen-space layout: the canvas a widget tree hangs from, and each widget's rectangle.

#include "platform/behaviour.hpp"

namespace furrow {

/// A root for screen-space widgets; canvases draw in order of sort_order.
class Canvas : public Behaviour {
    FURROW_TYPE(Canvas)

public:
    int sort_order = 0;

    void fields(FieldVisitor& v) override;
};

/// A widget's rectangle, in its parent's rectangle. Anchors and pivot are 0..1 of the parent;
/// offset and size are pixels of a 1280x720 reference screen. Stored for the renderer only.
class Rect : public Behaviour {
    FURROW_TYPE(Rect)

public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};

    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
