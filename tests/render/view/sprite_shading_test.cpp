// Flat bands for interface pictures: where a slice's texels are alike along rows or columns, its
// knots give, at every point, the colour a linear-filtered lookup finds there (to a byte), and a
// slice that is alike neither way keeps the lookup.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "render/view/sprite_shading.hpp"

namespace furrow {
namespace {

using Paint = std::function<Color(int x, int y)>;

TexelImage image(int w, int h, const Paint& paint) {
    TexelImage out{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = paint(x, y);
            out.texels.push_back({to_texel_byte(c.r), to_texel_byte(c.g), to_texel_byte(c.b), to_texel_byte(c.a)});
        }
    return out;
}

// What GL's linear filter finds at (u, v), in texels, with the empty padding round the picture.
Color lookup(const TexelImage& im, float u, float v) {
    const int x = static_cast<int>(std::floor(u - 0.5f)), y = static_cast<int>(std::floor(v - 0.5f));
    const float fx = u - 0.5f - static_cast<float>(x), fy = v - 0.5f - static_cast<float>(y);
    auto c = [&](int i, int j) {
        const auto t = im.at(i, j);
        return Color(t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f);
    };
    return (c(x, y) * (1.0f - fx) + c(x + 1, y) * fx) * (1.0f - fy) +
           (c(x, y + 1) * (1.0f - fx) + c(x + 1, y + 1) * fx) * fy;
}

// The bands' colour at `t` (0..1) across the knots.
Color banded(const SliceShade& s, float t) {
    for (std::size_t k = 0; k + 1 < s.knots.size(); ++k)
        if (t <= s.knots[k + 1].at) {
            const float w = (t - s.knots[k].at) / (s.knots[k + 1].at - s.knots[k].at);
            return s.knots[k].color * (1.0f - w) + s.knots[k + 1].color * w;
        }
    return s.knots.back().color;
}

// Samples the slice on a fine grid: bands and lookup agree within a byte and a half.
void expect_same_pixels(const TexelImage& im, const SliceShade& s, float x0, float x1, float y0, float y1) {
    ASSERT_GE(s.knots.size(), 2u);
    EXPECT_EQ(s.knots.front().at, 0.0f);
    EXPECT_EQ(s.knots.back().at, 1.0f);
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            const float tx = i / 40.0f, ty = j / 40.0f;
            const Color want = lookup(im, x0 + (x1 - x0) * tx, y0 + (y1 - y0) * ty);
            const Color got = banded(s, s.along == SliceShade::Along::up ? ty : tx);
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(got[c], want[c], 1.5f / 255.0f) << "at " << tx << ", " << ty << " channel " << c;
        }
}

// A button: a dark lip round a face shading upward, a pale gloss band across its upper part.
Color button(int x, int y) {
    if (x < 2 || y < 2 || x > 29 || y > 29) return {0.1f, 0.1f, 0.1f, 1.0f};
    Color face{0.2f + 0.02f * y, 0.5f, 0.3f - 0.005f * y, 1.0f};
    if (y >= 20 && y <= 24) face = face * 0.6f + Color(0.4f, 0.4f, 0.4f, 0.4f);
    return face;
}

TEST(SpriteShading, AFaceAlikeAlongRowsShadesUpInAFewBands) {
    const TexelImage im = image(32, 32, button);
    // The middle slice, and the top edge slice where the lip meets the picture's edge.
    const SliceShade middle = slice_shade(im, 10, 22, 10, 22);
    EXPECT_EQ(middle.along, SliceShade::Along::up);
    expect_same_pixels(im, middle, 10, 22, 10, 22);
    const SliceShade top = slice_shade(im, 10, 22, 22, 32);
    EXPECT_EQ(top.along, SliceShade::Along::up);
    expect_same_pixels(im, top, 10, 22, 22, 32);
    // The gradient merges into single bands; only the gloss's edges and the lip add knots.
    EXPECT_LE(middle.knots.size(), 5u);
    EXPECT_LE(top.knots.size(), 8u);
}

TEST(SpriteShading, ASideAlikeAlongColumnsShadesAcross) {
    const TexelImage im = image(32, 32, [](int x, int y) { return button(y, x); });
    const SliceShade side = slice_shade(im, 22, 32, 10, 22);
    EXPECT_EQ(side.along, SliceShade::Along::across);
    expect_same_pixels(im, side, 22, 32, 10, 22);
}

TEST(SpriteShading, OneColourIsTwoKnotsAndAnInsetSquareNeverReachesItsEdge) {
    const TexelImage plain = image(4, 4, [](int, int) { return Color(1.0f, 1.0f, 1.0f, 1.0f); });
    const SliceShade s = slice_shade(plain, 1.5f, 2.5f, 1.5f, 2.5f);
    EXPECT_EQ(s.along, SliceShade::Along::up);
    ASSERT_EQ(s.knots.size(), 2u);
    EXPECT_EQ(s.knots[0].color, Color(1.0f));
    EXPECT_EQ(s.knots[1].color, Color(1.0f));
}

TEST(SpriteShading, ACornerOrAWholePictureWithItsBlurredRimKeepsTheLookup) {
    const TexelImage im = image(32, 32, button);
    EXPECT_EQ(slice_shade(im, 0, 10, 0, 10).along, SliceShade::Along::texture);  // the lip turns the corner
    // Stretched whole, the picture's rim is filtered against the empty padding both ways.
    const TexelImage plain = image(8, 8, [](int, int) { return Color(1.0f); });
    EXPECT_EQ(slice_shade(plain, 0, 8, 0, 8).along, SliceShade::Along::texture);
    const TexelImage dots =
        image(8, 8, [](int x, int y) { return (x + y) % 2 ? Color(1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f); });
    EXPECT_EQ(slice_shade(dots, 2, 6, 2, 6).along, SliceShade::Along::texture);
}

}  // namespace
}  // namespace furrow
