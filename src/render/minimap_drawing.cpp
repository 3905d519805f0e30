#include "render/minimap_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/minimap.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kTau = 6.28318531f;

// Flat-coloured triangles: no texture is looked up.
class Pen {
public:
    Pen(UiBatch& batch, const UvRect& white)
        : batch_(batch), uv_{(white.u0 + white.u1) * 0.5f, (white.v0 + white.v1) * 0.5f} {}

    void triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
        batch_.triangle(a, b, c, uv_, uv_, uv_, color, UiInk::flat);
    }

    // A ring between radii r0 < r1 (r0 = 0: a disc), in `segments` steps.
    void ring(Vec2 centre, float r0, float r1, const Color& color, int segments) {
        if (r1 <= r0 || color.a <= 0.0f) return;
        for (int k = 0; k < segments; ++k) {
            float a0 = kTau * static_cast<float>(k) / static_cast<float>(segments);
            float a1 = kTau * static_cast<float>(k + 1) / static_cast<float>(segments);
            Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
            triangle(centre + d0 * r1, centre + d1 * r1, centre + d1 * r0, color);
            if (r0 > 0.0f) triangle(centre + d0 * r1, centre + d1 * r0, centre + d0 * r0, color);
        }
    }
    void disc(Vec2 centre, float r, const Color& color, int segments) { ring(centre, 0.0f, r, color, segments); }

private:
    UiBatch& batch_;
    Vec2 uv_;
};

// A point of a shape drawn pointing up, turned clockwise by `radians` and set at `at`.
Vec2 turned(Vec2 p, float radians, Vec2 at) {
    float c = std::cos(radians), s = std::sin(radians);
    return at + Vec2(p.x * c + p.y * s, -p.x * s + p.y * c);
}

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// The player: an arrowhead with a notched tail, `size` pixels from tip to tail, on a dark outline.
void arrow(Pen& pen, Vec2 at, float radians, float size) {
    const Vec2 tip{0.0f, 0.55f}, left{-0.42f, -0.45f}, notch{0.0f, -0.22f}, right{0.42f, -0.45f};
    for (int pass = 0; pass < 2; ++pass) {
        float s = pass == 0 ? size * 1.3f : size;
        Vec2 o = pass == 0 ? Vec2(0.0f, -0.04f * size) : Vec2(0.0f);
        Color c = pass == 0 ? Color(0.05f, 0.05f, 0.05f, 0.85f) : Color(1.0f, 1.0f, 1.0f, 1.0f);
        Vec2 t = turned(tip * s + o, radians, at), l = turned(left * s + o, radians, at);
        Vec2 n = turned(notch * s + o, radians, at), r = turned(right * s + o, radians, at);
        pen.triangle(t, l, n, c);
        pen.triangle(t, n, r, c);
    }
}

}  // namespace

void draw_minimap(UiBatch& batch, const UvRect& white, const LaidOutWidget& widget, const Minimap& map, float scale) {
    World& world = World::current();
    const ScreenRect& r = widget.rect;
    const float radius = std::min(r.w, r.h) * 0.5f;
    if (radius < 4.0f) return;
    const MinimapView view = minimap_view(map, world);
    Pen pen(batch, white);
    const Vec2 centre = r.centre();
    const float px = std::max(scale, 0.5f);  // one reference pixel on screen
    const float rim = std::max(2.0f, radius * 0.05f);
    const int segments = std::clamp(static_cast<int>(radius * 0.6f), 32, 96);

    // A soft shadow, the disc, a faint ring at half the range, the rim with a feathered edge.
    pen.ring(centre - Vec2(0.0f, 2.0f * px), radius - rim, radius + 1.5f * px, {0.0f, 0.0f, 0.0f, 0.22f}, segments);
    pen.disc(centre, radius - rim, map.color, segments);
    const float half = (radius - rim) * 0.5f;
    pen.ring(centre, half - 0.6f * px, half + 0.6f * px, with_alpha(map.rim_color, 0.25f), segments);
    pen.ring(centre, radius - rim, radius, map.rim_color, segments);
    pen.ring(centre, radius, radius + 0.8f * px, with_alpha(map.rim_color, 0.4f), segments);

    // North: a red tick on the rim, pointing in; it swings round when the map turns with the heading.
    const float north = map.heading_up ? -view.heading * kTau / 360.0f : 0.0f;
    {
        float w = std::max(4.0f, radius * 0.09f);
        Vec2 a = turned({-w, radius + w * 0.15f}, north, centre), b = turned({w, radius + w * 0.15f}, north, centre);
        Vec2 c = turned({0.0f, radius - rim - w * 1.1f}, north, centre);
        pen.triangle(a, b, c, {0.86f, 0.18f, 0.12f, 1.0f});
    }

    // Markers: inside the rim by their own size, so one clamped to the rim still shows whole.
    const float dot = std::max(3.0f, map.marker_size * 0.5f * scale);
    const float reach = std::max(0.0f, radius - rim - dot * 1.2f);
    const float pulse = static_cast<float>(std::fmod(world.time().real_time * 0.8, 1.0));
    for (const MinimapDot& m : view.markers) {
        Vec2 offset = (m.position - Vec2(0.5f)) * 2.0f;  // -1..1 of the reach
        Vec2 at = centre + offset * reach;
        if (m.on_rim && glm::length(offset) > 1e-4f) {
            // A pointer over the rim toward the far target.
            Vec2 out = glm::normalize(offset), side{-out.y, out.x};
            for (int pass = 0; pass < 2; ++pass) {
                float grow = pass == 0 ? 1.5f * px : 0.0f;
                Vec2 tip = centre + out * (radius + dot * 0.8f + grow), base = centre + out * (reach + dot * 0.5f);
                float w = dot * 0.85f + grow;
                pen.triangle(tip, base + side * w, base - side * w,
                             pass == 0 ? Color(0.05f, 0.05f, 0.05f, 0.85f) : with_alpha(m.color, 1.0f));
            }
        }
        // A halo that grows and fades once a little over a second: where to go next.
        float halo = dot * (1.0f + 0.9f * pulse);
        pen.ring(at, halo - 1.5f * px, halo, with_alpha(m.color, 0.7f * (1.0f - pulse)), 20);
        pen.disc(at, dot + 1.5f * px, {0.05f, 0.05f, 0.05f, 0.85f}, 20);
        pen.disc(at, dot, with_alpha(m.color, 1.0f), 20);
        pen.disc(at + Vec2(-dot * 0.3f, dot * 0.3f), dot * 0.3f, {1.0f, 1.0f, 1.0f, 0.35f}, 10);
    }

    if (view.has_centre) arrow(pen, centre, view.arrow_angle * kTau / 360.0f, std::max(12.0f, radius * 0.3f));
}

}  // namespace furrow
