/*
 * Paints the interface's sprites in code, with no image files read. Shapes are signed distance
 * functions in pixel coordinates, with y growing upwards, and a Painter lays them over one another
 * in call order, so each sprite is built from its shadow up to its highlights. Small helpers build
 * the shared button faces and icons, and paint_sprites() calls them one after another and returns
 * the finished images by name. Pixels are stored with premultiplied alpha, while the colours
 * handed to the Painter are straight.
 */
#include "render/sprite_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/math.hpp"

namespace furrow {
namespace {

using Shape = std::function<float(Vec2)>;  // signed distance in pixels, negative inside
using Fill = std::function<Color(Vec2)>;   // straight (not premultiplied) colour

// Takes red from the top byte, then green, then blue: 0xF08A12 becomes about 0.94, 0.54, 0.07.
Color rgb(int hex, float alpha = 1.0f) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

// Shrinks the box by the radius, measures to that inner box and takes the radius off again, which
// rounds the corners. With half sides of 48 and a radius of 26, the square's own corner gives q =
// (26, 26), a length of 36.8 and so a distance of 10.8, outside. The min term supplies the
// negative distance within the inner box.
float round_box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// The thickness is the full width, and clamping h gives the line round ends that reach half the
// thickness past a and b. The two points must differ, or the division is by zero.
float segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness * 0.5f;
}

// A convex polygon with its corners counter-clockwise.
float polygon(Vec2 p, std::initializer_list<Vec2> corners) {
    std::vector<Vec2> c(corners);
    // The largest distance to any edge line decides, so a point is inside only when it is behind
    // every edge. Past a corner this is less than the true distance, which keeps corners sharp
    // when the shape is drawn.
    float d = -1e9f;
    for (std::size_t i = 0; i < c.size(); ++i) {
        Vec2 a = c[i], b = c[(i + 1) % c.size()];
        Vec2 e = glm::normalize(b - a);
        // The edge direction turned clockwise, which points out of the shape only for
        // counter-clockwise corners. The other order would swap inside and outside.
        Vec2 outward{e.y, -e.x};
        d = std::max(d, glm::dot(p - a, outward));
    }
    return d;
}

// Holds one sprite while it is built up. The canvas starts fully transparent, each paint()
// composites over what earlier calls left, and done() hands the image over, so it has to be the
// last call.
class Painter {
public:
    Painter(std::string name, int w, int h)
        : image_{std::move(name), w, h, std::vector<Color>(static_cast<std::size_t>(w * h), Color(0.0f))} {}

    // Lays a shape over what is there, its edge smoothed over one pixel.
    void paint(const Shape& shape, const Fill& fill) {
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x) {
                // Samples at the pixel's centre, so a shape with whole-number sides lines up with
                // the pixel edges.
                Vec2 p{x + 0.5f, y + 0.5f};
                // A distance of -0.5 or less covers the pixel fully, 0 covers half of it and 0.5
                // or more leaves it untouched.
                float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Color c = fill(p);
                float a = c.a * cover;
                Color& d = image_.pixels[static_cast<std::size_t>(y * image_.width + x)];
                // Source over destination on premultiplied values: the new colour is multiplied by
                // its own alpha here, and what was there keeps the remaining 1 - a.
                d = Color(c.r * a, c.g * a, c.b * a, a) + d * (1.0f - a);
            }
    }
    void paint(const Shape& shape, const Color& c) {
        paint(shape, [c](Vec2) { return c; });
    }
    // Gives bottom at y0 and below and top at y1 and above, blending between. The colours are
    // copied into the returned function, so temporaries may be passed; y0 and y1 must differ.
    Fill vertical(const Color& bottom, const Color& top, float y0, float y1) const {
        return [=](Vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
    }
    Vec2 size() const { return {static_cast<float>(image_.width), static_cast<float>(image_.height)}; }
    SpriteImage done(int border = 0, float screen_border = 0.0f) {
        image_.border = border;
        image_.screen_border = screen_border;
        // Moves the pixels out, leaving this Painter with nothing to paint on.
        return std::move(image_);
    }

private:
    SpriteImage image_;
};

struct ButtonColours {
    int top, bottom, lip;
};

// A chunky rounded button: a darker lip along the bottom, a gradient face and a soft gloss.
SpriteImage rounded_button(const std::string& name, ButtonColours c) {
    // The lip starts 1.5 pixels up and the face at 11.5, while both end at 94.5, so about 10
    // pixels of lip show along the bottom only.
    Painter p(name, 96, 96);
    const float r = 26.0f;
    p.paint([&](Vec2 q) { return round_box(q, {48, 48}, {48, 48}, r); }, rgb(0x000000, 0.35f));
    p.paint([&](Vec2 q) { return round_box(q, {48, 48}, {46.5f, 46.5f}, r - 1.5f); }, rgb(c.lip));
    p.paint(
        [&](Vec2 q) {
            return round_box(q, {48, 53}, {45, 41.5f}, r - 3);
        },
        p.vertical(rgb(c.bottom), rgb(c.top), 12, 94));
    // Faint white over the upper face, from y 62 to 90, so the gradient still shows through.
    p.paint([&](Vec2 q) { return round_box(q, {48, 76}, {38, 14}, 12); }, rgb(0xFFFFFF, 0.18f));
    return p.done(32, 22.0f);
}

// A round icon button: the same build as rounded_button, then a white icon on top.
Painter round_button(const std::string& name, ButtonColours c) {
    // The lip spans y 2 to 94 and the face 10 to 94, so the two meet at the top and 8 pixels of
    // lip show below. The Painter is returned unfinished so that the caller can add an icon,
    // usually centred on the face at (48, 52).
    Painter p(name, 96, 96);
    p.paint([](Vec2 q) { return circle(q, {48, 48}, 47.5f); }, rgb(0x000000, 0.35f));
    p.paint([](Vec2 q) { return circle(q, {48, 48}, 46); }, rgb(c.lip));
    p.paint([](Vec2 q) { return circle(q, {48, 52}, 42); }, p.vertical(rgb(c.bottom), rgb(c.top), 10, 94));
    // Taking the max with 64 - y cuts the circle to the part above y = 64, leaving a gloss shaped
    // like a cap.
    p.paint([](Vec2 q) { return std::max(circle(q, {48, 52}, 36), 64.0f - q.y); }, rgb(0xFFFFFF, 0.16f));
    return p;
}

const Color kIcon = rgb(0xFFFFFF);
const Color kIconShadow = rgb(0x000000, 0.25f);

// Paints an icon twice: a shadow a little lower, then the icon.
void icon(Painter& p, const Shape& shape) {
    // Sampling 2.5 pixels higher moves the picture 2.5 pixels down. The shadow has to come first,
    // or it would darken the icon.
    p.paint([&](Vec2 q) { return shape(q + Vec2(0.0f, 2.5f)); }, kIconShadow);
    p.paint(shape, kIcon);
}

float speaker(Vec2 q) {
    // The box reaches x = 38 and the cone starts at 34, so the two overlap and join without a
    // seam.
    float box = round_box(q, {31, 52}, {7, 9}, 2);
    float cone = polygon(q, {{34, 43}, {50, 31}, {50, 73}, {34, 61}});
    return std::min(box, cone);
}

float waves(Vec2 q, int count) {
    // Starts far outside, so a count of 0 draws nothing. The radii are 12 and then 22, each ring
    // 5.2 pixels wide.
    float d = 1e9f;
    for (int k = 0; k < count; ++k) {
        float radius = 12.0f + 10.0f * static_cast<float>(k);
        float ring = std::fabs(circle(q, {50, 52}, radius)) - 2.6f;
        // Only the part right of the cone, within about 50 degrees of level.
        Vec2 v = q - Vec2(50, 52);
        // Negative only where v.x is above 3 and |v.y| is below 1.1 times v.x; the max with the
        // ring keeps just that arc.
        float wedge = std::max(-v.x + 3.0f, std::fabs(v.y) - v.x * 1.1f);
        d = std::min(d, std::max(ring, wedge));
    }
    return d;
}

float cross(Vec2 q) { return std::min(segment(q, {58, 42}, {74, 62}, 6), segment(q, {58, 62}, {74, 42}, 6)); }

SpriteImage sound_icon(const std::string& name, bool on, ButtonColours c) {
    Painter p = round_button(name, c);
    // The speaker stays the same in both states; only what stands to its right changes.
    icon(p, [on](Vec2 q) { return std::min(speaker(q), on ? waves(q, 2) : cross(q)); });
    return p.done();
}

SpriteImage arrow(const std::string& name, float degrees) {
    Painter p(name, 96, 96);
    p.paint([](Vec2 q) { return circle(q, {48, 48}, 46); }, rgb(0x000000, 0.35f));
    p.paint([](Vec2 q) { return std::fabs(circle(q, {48, 48}, 44)) - 2.0f; }, rgb(0xFFFFFF, 0.7f));
    float a = glm::radians(degrees);
    // Turns the sampled point back by the angle, which turns the picture forward,
    // counter-clockwise. At 90 degrees the point (48, 68) above the centre becomes (68, 48),
    // inside the head of the right-pointing arrow, so the arrow points up.
    auto turn = [a](Vec2 q) {
        Vec2 v = q - Vec2(48, 48);
        return Vec2(48, 48) + Vec2(v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a));
    };
    // Drawn pointing right, then turned.
    icon(p, [turn](Vec2 q) {
        Vec2 t = turn(q);
        return std::min(polygon(t, {{52, 26}, {74, 48}, {52, 70}}), round_box(t, {39, 48}, {16, 7}, 3));
    });
    return p.done();
}

SpriteImage plain(const std::string& name, const Color& c) {
    Painter p(name, 4, 4);
    // A constant distance of -1 is inside everywhere, so all 16 pixels are filled with no soft
    // edge.
    p.paint([](Vec2) { return -1.0f; }, c);
    return p.done(1, 0.0f);
}

// A rounded bar whose ends are half circles.
SpriteImage pill(const std::string& name, const Color& bottom, const Color& top, const Color* edge) {
    Painter p(name, 64, 64);
    // The edge colour fills the whole pill, not just a rim, so it also lies under a translucent
    // body. For the timer panel, 0.62 over 0.25 gives a combined alpha of 0.715 in the middle.
    if (edge) p.paint([](Vec2 q) { return round_box(q, {32, 32}, {32, 32}, 31.5f); }, *edge);
    // With an edge the body shrinks by 3 pixels a side, and its radius by the same, so the rim
    // keeps an even width round the ends.
    float inset = edge ? 3.0f : 0.0f;
    p.paint(
        [inset](Vec2 q) {
            return round_box(q, {32, 32}, Vec2(32 - inset), 31.5f - inset);
        },
        p.vertical(bottom, top, 0, 64));
    return p.done(31, 30.0f);
}

SpriteImage dialog_panel() {
    Painter p("dialog_panel", 128, 128);
    const float r = 30.0f;
    p.paint([&](Vec2 q) { return round_box(q, {64, 64}, {64, 64}, r); }, rgb(0x3B2210));
    p.paint(
        [&](Vec2 q) {
            return round_box(q, {64, 64}, {58, 58}, r - 6);
        },
        p.vertical(rgb(0x7A4A26), rgb(0x9C6435), 6, 122));
    p.paint([&](Vec2 q) { return std::fabs(round_box(q, {64, 64}, {52, 52}, r - 12)) - 1.2f; }, rgb(0xE0A870, 0.55f));
    return p.done(48, 30.0f);
}

SpriteImage coin() {
    Painter p("coin", 96, 96);
    // The discs shrink as their centres rise, with lowest points at y 0, 4 and 10, so the coin's
    // thickness shows mainly at the bottom.
    p.paint([](Vec2 q) { return circle(q, {48, 46}, 46); }, rgb(0x8A5A00, 0.6f));
    p.paint([](Vec2 q) { return circle(q, {48, 49}, 45); }, rgb(0xC98A00));
    p.paint([](Vec2 q) { return circle(q, {48, 51}, 41); }, p.vertical(rgb(0xF2B705), rgb(0xFFE27A), 10, 92));
    p.paint([](Vec2 q) { return std::fabs(circle(q, {48, 51}, 31)) - 2.5f; }, rgb(0xC98A00));
    // An ear of wheat stamped in the middle: a stalk and grains.
    p.paint(
        [](Vec2 q) {
            float d = segment(q, {48, 28}, {48, 72}, 4);
            for (int k = 0; k < 4; ++k) {
                // Four pairs of grains leave the stalk at y 44, 52, 60 and 68, each slanting 7
                // pixels up and outwards.
                float y = 44.0f + 8.0f * k;
                d = std::min(d, segment(q, {48, y}, {39, y + 7}, 5));
                d = std::min(d, segment(q, {48, y}, {57, y + 7}, 5));
            }
            return d;
        },
        rgb(0xB07800));
    // One disc less another shifted right and down leaves a crescent of light at the upper left.
    p.paint([](Vec2 q) { return std::max(circle(q, {36, 70}, 12), -circle(q, {40, 66}, 12)); }, rgb(0xFFFFFF, 0.55f));
    return p.done();
}

SpriteImage slider_handle() {
    Painter p("slider_handle", 64, 64);
    // The shadow's centre lies 3 pixels below the handle's, so it shows mostly underneath.
    p.paint([](Vec2 q) { return circle(q, {32, 30}, 30); }, rgb(0x000000, 0.3f));
    p.paint([](Vec2 q) { return circle(q, {32, 33}, 28); }, rgb(0xD9D9D9));
    p.paint([](Vec2 q) { return circle(q, {32, 34}, 24); }, p.vertical(rgb(0xEDEDED), rgb(0xFFFFFF), 10, 58));
    return p.done();
}

SpriteImage input_field() {
    Painter p("input_field", 64, 64);
    p.paint([](Vec2 q) { return round_box(q, {32, 32}, {32, 32}, 16); }, rgb(0x5A3A1E));
    // Side and radius both shrink by 3, from 32 and 16 to 29 and 13, which keeps the frame equally
    // thick round the corners.
    p.paint([](Vec2 q) { return round_box(q, {32, 32}, {29, 29}, 13); }, rgb(0xFFF8EC));
    return p.done(20, 14.0f);
}

SpriteImage steering_wheel() {
    Painter p("steering_wheel", 128, 128);
    const Vec2 c{64, 64};
    // The shadow is slightly wider than the rim and 2 pixels lower, so it shows past the rim's
    // lower edges.
    p.paint([&](Vec2 q) { return std::fabs(circle(q, c - Vec2(0, 2), 56)) - 9.0f; }, rgb(0x000000, 0.3f));
    p.paint([&](Vec2 q) { return std::fabs(circle(q, c, 56)) - 8.5f; },
            p.vertical(rgb(0x1E1E22), rgb(0x4A4A52), 4, 124));
    // Grips where the hands go, and a mark at the top so a turn shows.
    p.paint(
        [&](Vec2 q) {
            Vec2 v = q - c;
            // Narrower than the rim, 13 pixels against 17, so a dark border stays on both sides.
            // The limit on |v.y| keeps the two stretches at the left and right.
            float ring = std::fabs(circle(q, c, 56)) - 6.5f;
            return std::max(ring, std::fabs(v.y) - 16.0f);
        },
        rgb(0x5C5C66));
    p.paint(
        [&](Vec2 q) {
            // Three limits together: within the rim, within 5 pixels of the vertical axis, and
            // above y = 100. Without the last one the bottom of the rim would be marked too.
            return std::max({std::fabs(circle(q, c, 56)) - 8.5f, std::fabs(q.x - 64) - 5.0f, 100.0f - q.y});
        },
        rgb(0xF08A12));
    // Three spokes and the hub.
    p.paint(
        [&](Vec2 q) {
            float d = segment(q, c, {12, 58}, 11);
            d = std::min(d, segment(q, c, {116, 58}, 11));
            d = std::min(d, segment(q, c, {64, 10}, 13));
            return d;
        },
        rgb(0x34343A));
    // Painted after the spokes to cover the point where they meet.
    p.paint([&](Vec2 q) { return circle(q, c, 20); }, p.vertical(rgb(0x2A2A30), rgb(0x55555E), 44, 84));
    p.paint([&](Vec2 q) { return std::fabs(circle(q, c, 11)) - 2.0f; }, rgb(0xF08A12));
    return p.done();
}

// A flat key the thumb rests on: translucent dark with a white arrow.
// The walking joystick: a translucent ring with the four directions marked, and a domed knob.
SpriteImage joystick_base() {
    Painter p("joystick_base", 128, 128);
    const Vec2 c{64, 64};
    p.paint([&](Vec2 q) { return circle(q, c, 62); }, rgb(0x000000, 0.22f));
    p.paint([&](Vec2 q) { return std::fabs(circle(q, c, 58)) - 3.5f; }, rgb(0xFFFFFF, 0.7f));
    for (float deg : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Vec2 d{std::cos(glm::radians(deg)), std::sin(glm::radians(deg))};
        // The direction turned a quarter counter-clockwise. Building the corners from d and n
        // keeps them in counter-clockwise order for all four arrows, as polygon() needs.
        Vec2 n{-d.y, d.x};
        Vec2 tip = c + d * 50.0f, back = c + d * 40.0f;
        p.paint([=](Vec2 q) { return polygon(q, {tip, back + n * 7.0f, back - n * 7.0f}); }, rgb(0xFFFFFF, 0.75f));
    }
    return p.done();
}

SpriteImage joystick_knob() {
    Painter p("joystick_knob", 96, 96);
    // The shadow is centred at y 45 and the two discs at 49 and 51, so the knob looks raised and
    // lit from above.
    p.paint([](Vec2 q) { return circle(q, {48, 45}, 46); }, rgb(0x000000, 0.3f));
    p.paint([](Vec2 q) { return circle(q, {48, 49}, 44); }, rgb(0xE8E8E8));
    p.paint([](Vec2 q) { return circle(q, {48, 51}, 38); }, p.vertical(rgb(0xCFCFCF), rgb(0xFFFFFF), 12, 90));
    p.paint([](Vec2 q) { return std::fabs(circle(q, {48, 51}, 22)) - 2.0f; }, rgb(0x000000, 0.12f));
    return p.done();
}

SpriteImage steer_key(const std::string& name, bool left) {
    Painter p(name, 128, 100);
    // A dark rounded base covers the canvas, and the translucent face goes over it 2 pixels
    // higher.
    p.paint([](Vec2 q) { return round_box(q, {64, 50}, {64, 50}, 24); }, rgb(0x000000, 0.28f));
    p.paint(
        [](Vec2 q) {
            return round_box(q, {64, 52}, {61, 47}, 22);
        },
        p.vertical(rgb(0x1C2A1C, 0.55f), rgb(0x3A4E3A, 0.55f), 4, 98));
    p.paint([](Vec2 q) { return std::fabs(round_box(q, {64, 52}, {61, 47}, 22)) - 1.5f; }, rgb(0xFFFFFF, 0.55f));
    icon(p, [left](Vec2 q) {
        // Mirrors the sampled point instead of the corners, so the polygon keeps its
        // counter-clockwise order. The tip at x = 96 shows up at 32. The point is a copy, so
        // changing it affects nothing else.
        if (left) q.x = 128.0f - q.x;
        return std::min(polygon(q, {{64, 22}, {96, 52}, {64, 82}}), round_box(q, {48, 52}, {20, 9}, 3));
    });
    return p.done();
}

// A metal pedal with grip ridges; a coloured band says which one it is.
SpriteImage pedal(const std::string& name, int w, int h, int band, bool up) {
    Painter p(name, w, h);
    // Measured from the canvas size, so the two pedals share this code at 80x128 and 100x120.
    Vec2 c{w * 0.5f, h * 0.5f}, half{w * 0.5f, h * 0.5f};
    p.paint([&](Vec2 q) { return round_box(q, c, half, 18); }, rgb(0x000000, 0.35f));
    p.paint([&](Vec2 q) { return round_box(q, c + Vec2(0, 2), half - Vec2(3), 15); },
            p.vertical(rgb(0x6A7078), rgb(0xC9CED4), 0, static_cast<float>(h)));
    // Ridges every 14 pixels, stopping short of the coloured band near the top: a height of 128
    // gives six, at y 30 to 100, and 120 gives five, at 30 to 86.
    for (float y = 30.0f; y < h - 22.0f; y += 14.0f)
        p.paint([&, y](Vec2 q) { return round_box(q, {c.x, y}, {half.x - 16, 3.5f}, 3.5f); }, rgb(0x3E444B, 0.75f));
    p.paint([&](Vec2 q) { return round_box(q, {c.x, static_cast<float>(h) - 14.0f}, {half.x - 12, 6}, 6); }, rgb(band));
    // Painted after the ridges because the arrow, from y 10 to 32, overlaps the lowest one. Each
    // direction lists its own corners, since flipping one triangle would reverse their order.
    icon(p, [&, up](Vec2 q) {
        float y0 = 10.0f, tip = 22.0f;
        return up ? polygon(q, {{c.x - 12, y0}, {c.x + 12, y0}, {c.x, y0 + tip}})
                  : polygon(q, {{c.x, y0}, {c.x + 12, y0 + tip}, {c.x - 12, y0 + tip}});
    });
    return p.done();
}

// The handbrake: a red button with the (!) sign.
SpriteImage handbrake(ButtonColours red) {
    Painter p = round_button("handbrake", red);
    icon(p, [](Vec2 q) {
        float ring = std::fabs(circle(q, {48, 52}, 19)) - 3.0f;
        float bar = round_box(q, {48, 56}, {3.5f, 9}, 2);
        float dot = circle(q, {48, 41}, 3.8f);
        Vec2 v = q - Vec2(48, 52);
        // Keeps the outer ring only where |v.y| is under 0.9 times |v.x|, which leaves an arc on
        // each side of the sign.
        float arcs = std::max(std::fabs(circle(q, {48, 52}, 28)) - 2.6f, std::fabs(v.y) - std::fabs(v.x) * 0.9f);
        return std::min({ring, bar, dot, arcs});
    });
    return p.done();
}

SpriteImage camera(ButtonColours blue) {
    Painter p = round_button("camera", blue);
    icon(p, [](Vec2 q) {
        float body = round_box(q, {48, 50}, {24, 16}, 5);
        float bump = round_box(q, {40, 68}, {8, 5}, 2);
        float lens = circle(q, {48, 50}, 10);
        // The max with -lens cuts a hole of radius 10 out of the body, so the button's face shows
        // through.
        return std::max(std::min(body, bump), -lens);
    });
    // A solid disc of radius 6 inside that hole of radius 10 leaves a ring 4 pixels wide that
    // reads as the lens.
    p.paint([](Vec2 q) { return circle(q, {48, 50}, 6); }, kIcon);
    return p.done();
}

// A pencil across the button, for editing a name.
SpriteImage edit_name(ButtonColours c) {
    Painter p = round_button("edit_name", c);
    icon(p, [](Vec2 q) {
        // The shaft runs at 45 degrees, and its lower end overlaps the triangle that narrows to
        // the point at (26, 30).
        float shaft = segment(q, {38, 42}, {66, 70}, 13);
        float tip = polygon(q, {{26, 30}, {41, 35}, {31, 45}});
        return std::min(shaft, tip);
    });
    return p.done();
}

// The ad card's close button: a white cross on a dark disc with a light rim.
SpriteImage ad_close() {
    Painter p("ad_close", 96, 96);
    // The translucent disc goes first, so the rim and the cross stay bright over whatever is
    // behind the button.
    p.paint([](Vec2 q) { return circle(q, {48, 48}, 47); }, rgb(0x000000, 0.6f));
    p.paint([](Vec2 q) { return std::fabs(circle(q, {48, 48}, 43)) - 2.0f; }, rgb(0xFFFFFF, 0.75f));
    p.paint(
        [](Vec2 q) {
            return std::min(segment(q, {34, 34}, {62, 62}, 8), segment(q, {34, 62}, {62, 34}, 8));
        },
        rgb(0xFFFFFF));
    return p.done();
}

}  // namespace

// Paints everything anew on each call and returns it by value, so a caller that needs the sprites
// again should keep the result.
std::vector<SpriteImage> paint_sprites() {
    const ButtonColours green{0x8BDC5C, 0x3F9A2B, 0x2A6B1B};
    const ButtonColours orange{0xFFC247, 0xF08A12, 0xA85400};
    const ButtonColours blue{0x6EC6FF, 0x1F7FD6, 0x13508A};
    const ButtonColours red{0xFF8A7A, 0xD83A2B, 0x8E2016};
    const ButtonColours grey{0xB8C4CC, 0x6E7F8A, 0x45525A};

    std::vector<SpriteImage> out;
    out.push_back(plain("white", rgb(0xFFFFFF)));
    out.push_back(plain("overlay", rgb(0xFFFFFF)));  // scenes tint it (dim black)
    out.push_back(rounded_button("button", green));
    out.push_back(rounded_button("level_button", orange));
    out.push_back(rounded_button("music_on", green));
    out.push_back(rounded_button("music_off", grey));
    out.push_back(dialog_panel());
    out.push_back(coin());
    // The edge colours are named variables because pill() takes the address of one, with null
    // meaning no edge.
    Color track_edge = rgb(0x000000, 0.25f);
    out.push_back(pill("timer_panel", rgb(0x10240F, 0.62f), rgb(0x1E3A1C, 0.62f), &track_edge));
    Color slot = rgb(0x2B1708, 0.8f);
    out.push_back(pill("slider_track", rgb(0x4A2E14), rgb(0x2E1A0A), &slot));
    out.push_back(pill("slider", rgb(0x4A2E14), rgb(0x2E1A0A), &slot));
    out.push_back(pill("slider_fill", rgb(0x55B82E), rgb(0xB6F06A), nullptr));
    out.push_back(slider_handle());
    out.push_back(input_field());
    {
        // Finished without an icon: the sprite is the bare button face, as is the next one. The
        // pause bars are painted on pause_icon below.
        Painter p = round_button("pause", orange);
        out.push_back(p.done());
    }
    {
        Painter p = round_button("help", blue);
        out.push_back(p.done());
    }
    {
        Painter p = round_button("play", green);
        icon(p, [](Vec2 q) { return polygon(q, {{38, 30}, {70, 52}, {38, 74}}); });
        out.push_back(p.done());
    }
    {
        Painter p = round_button("pause_icon", orange);
        icon(p, [](Vec2 q) {
            return std::min(round_box(q, {38, 52}, {6, 19}, 3), round_box(q, {58, 52}, {6, 19}, 3));
        });
        out.push_back(p.done());
    }
    out.push_back(sound_icon("volume_on", true, blue));
    out.push_back(sound_icon("volume_off", false, grey));
    out.push_back(sound_icon("sound_on", true, green));
    out.push_back(sound_icon("sound_off", false, red));
    // Angles run counter-clockwise from pointing right, so 90 is up and 270 is down.
    out.push_back(arrow("arrow_right", 0.0f));
    out.push_back(arrow("arrow_up", 90.0f));
    out.push_back(arrow("arrow_left", 180.0f));
    out.push_back(arrow("arrow_down", 270.0f));
    out.push_back(steering_wheel());
    out.push_back(joystick_base());
    out.push_back(joystick_knob());
    out.push_back(steer_key("steer_left", true));
    out.push_back(steer_key("steer_right", false));
    out.push_back(pedal("pedal_race", 80, 128, 0x5CC83A, true));
    out.push_back(pedal("pedal_reverse", 100, 120, 0xE04A3A, false));
    out.push_back(handbrake(red));
    out.push_back(camera(blue));
    // Menu buttons: blue and red faces, the social sites' colours, and the name's pencil.
    out.push_back(rounded_button("round_rect_blue", blue));
    out.push_back(rounded_button("round_rect_red", red));
    out.push_back(round_button("round_blue", {0x6A8DD8, 0x3B5BA8, 0x263D73}).done());
    out.push_back(round_button("round_sky", {0x7FD0FF, 0x1D9BE8, 0x12679C}).done());
    out.push_back(round_button("round_red", {0xFF8A74, 0xDB4437, 0x922A20}).done());
    out.push_back(edit_name(orange));
    // A locked card's slate face and its padlock badge.
    const ButtonColours slate{0x6F7B83, 0x434E56, 0x2A3238};
    out.push_back(rounded_button("level_button_locked", slate));
    {
        Painter p = round_button("padlock", {0x56626A, 0x323B41, 0x1E2428});
        icon(p, [](Vec2 q) {
            float body = round_box(q, {48, 40}, {19, 15}, 4);
            // The upper half of a ring 7 pixels wide, cut off at y = 57, where the straight legs
            // take over.
            float shackle = std::max(std::fabs(circle(q, {48, 57}, 11)) - 3.5f, 57.0f - q.y);
            // The legs stand at 48 - 11 and 48 + 11 and are 7 thick, matching the ring's radius
            // and width, so the joint does not show. They run down to y = 50, inside the body,
            // whose top is at 55.
            float legs = std::min(segment(q, {37, 57}, {37, 50}, 7), segment(q, {59, 57}, {59, 50}, 7));
            float keyhole = std::min(circle(q, {48, 43}, 3.5f), round_box(q, {48, 36}, {1.8f, 5}, 1));
            // The keyhole is cut from the finished union, so none of the three parts can fill it
            // again.
            return std::max(std::min({body, shackle, legs}), -keyhole);
        });
        out.push_back(p.done());
    }
    {
        Painter p("panel", 64, 64);
        p.paint([](Vec2 q) { return round_box(q, {32, 32}, {32, 32}, 18); }, rgb(0xFFFFFF));
        out.push_back(p.done(22, 16.0f));
    }
    // The ad networks' banner and card: a close button, a white pill they tint, the backdrop's shade.
    out.push_back(ad_close());
    out.push_back(pill("ad_pill", rgb(0xFFFFFF), rgb(0xFFFFFF), nullptr));
    {
        Painter p("ad_shade", 4, 64);  // darker towards the bottom, stretched over the screen
        // Black throughout, with only the alpha changing, from 0.4 at the bottom to 0 at the top.
        p.paint([](Vec2) { return -1.0f; }, p.vertical(rgb(0x000000, 0.4f), rgb(0x000000, 0.0f), 0, 64));
        out.push_back(p.done());
    }
    return out;
}

}  // namespace furrow
