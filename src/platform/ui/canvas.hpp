#pragma once
// Screen-space layout: the canvas a widget tree hangs from, and each widget's rectangle.
//
// Widgets are laid out on a 1280x720 reference screen scaled to the window by the side that limits
// it. A root canvas keeps its Transform at the screen's centre, scaled by that factor, so that the
// world coordinates of the widgets below it are screen pixels (origin bottom left) and their local
// positions reference pixels: a widget's Transform moves it on screen beside what its Rect says.

#include <cstdint>
#include <optional>

#include "platform/behaviour.hpp"

namespace furrow {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

/// Window pixels per reference pixel for a window of this size (0 for an empty window).
float reference_scale(float width, float height);

/// A root for screen-space widgets; canvases draw in order of sort_order.
class Canvas : public Behaviour {
    FURROW_TYPE(Canvas)

public:
    int sort_order = 0;

    /// A root canvas (one under no other) moves to the screen's centre at the screen's scale.
    void on_load() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;

private:
    void fit_screen();
    /// Whether another canvas is above this one, as of the world's hierarchy version then.
    bool under_a_canvas();

    bool under_a_canvas_ = false;
    std::optional<std::uint64_t> checked_at_;
    // The last fit: what it was worked out from (the screen, the parent and its pose's version)
    // and the local pose it gave.
    struct Fit {
        int width = 0, height = 0;
        ObjectId parent;  // by id, so that a new parent at the old one's address is another
        std::uint64_t parent_pose = 0;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    std::optional<Fit> fit_;
};

/// A widget's rectangle, in its parent's rectangle. Anchors and pivot are 0..1 of the parent;
/// offset and size are pixels of the reference screen. Stored for the renderer only.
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
