#include "render/view/sprite_shading.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {
namespace {

// A knot lies on the line through its neighbours when no channel is a byte or more off it.
constexpr float kTolerance = 1.01f / 255.0f;

Color to_color(const std::array<std::uint8_t, 4>& t) {
    return {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
}

// Whether, over lines [l0, l1] of one direction, the texels are alike along [c0, c1] of the other;
// `texel(line, along)` reads them.
template <typename Texel>
bool lines_alike(int l0, int l1, int c0, int c1, Texel texel) {
    for (int l = l0; l <= l1; ++l)
        for (int c = c0 + 1; c <= c1; ++c)
            if (texel(l, c) != texel(l, c0)) return false;
    return true;
}

// The knots of a filtered lookup along [t0, t1] where line `l` (its centre at l + 0.5) has colour
// `line(l)`: the ends, and each line's centre between them.
template <typename Line>
std::vector<ShadeKnot> knots_along(float t0, float t1, Line line) {
    auto at = [&](float t) {
        const float s = t - 0.5f;
        const int l = static_cast<int>(std::floor(s));
        const float f = s - static_cast<float>(l);
        return line(l) * (1.0f - f) + line(l + 1) * f;
    };
    std::vector<ShadeKnot> all{{0.0f, at(t0)}};
    for (int l = static_cast<int>(std::ceil(t0 - 0.5f)); static_cast<float>(l) + 0.5f < t1; ++l)
        if (static_cast<float>(l) + 0.5f > t0)
            all.push_back({(static_cast<float>(l) + 0.5f - t0) / (t1 - t0), line(l)});
    all.push_back({1.0f, at(t1)});
    // Each kept knot reaches as far as every knot skipped on the way lies on the line to it.
    std::vector<ShadeKnot> kept{all.front()};
    std::size_t from = 0;
    while (from + 1 < all.size()) {
        std::size_t to = from + 1;
        while (to + 1 < all.size()) {
            bool straight = true;
            for (std::size_t k = from + 1; k <= to && straight; ++k) {
                const float w = (all[k].at - all[from].at) / (all[to + 1].at - all[from].at);
                const Color on = all[from].color * (1.0f - w) + all[to + 1].color * w;
                for (int c = 0; c < 4; ++c)
                    if (std::abs(on[c] - all[k].color[c]) > kTolerance) straight = false;
            }
            if (!straight) break;
            ++to;
        }
        kept.push_back(all[to]);
        from = to;
    }
    return kept;
}

}  // namespace

std::uint8_t to_texel_byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::array<std::uint8_t, 4> TexelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    return texels[static_cast<std::size_t>(y * width + x)];
}

SliceShade slice_shade(const TexelImage& image, float x0, float x1, float y0, float y1) {
    SliceShade shade;
    if (x1 <= x0 || y1 <= y0) return shade;
    // The texels a linear lookup anywhere inside reaches: those whose centres lie within half a
    // texel of the rectangle.
    const int c0 = static_cast<int>(std::floor(x0 - 0.5f)), c1 = static_cast<int>(std::ceil(x1 - 0.5f));
    const int r0 = static_cast<int>(std::floor(y0 - 0.5f)), r1 = static_cast<int>(std::ceil(y1 - 0.5f));
    if (lines_alike(r0, r1, c0, c1, [&](int row, int x) { return image.at(x, row); })) {
        shade.along = SliceShade::Along::up;
        shade.knots = knots_along(y0, y1, [&](int row) { return to_color(image.at(c0, row)); });
    } else if (lines_alike(c0, c1, r0, r1, [&](int column, int y) { return image.at(column, y); })) {
        shade.along = SliceShade::Along::across;
        shade.knots = knots_along(x0, x1, [&](int column) { return to_color(image.at(column, r0)); });
    }
    return shade;
}

}  // namespace furrow
