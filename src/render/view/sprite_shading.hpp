#pragma once
// Where an interface picture, stretched with linear filtering, can be drawn as flat colour to the
// same pixels: a slice whose texels are alike along each row (a button's face, a panel's top
// edge) or along each column (a panel's side) shades, wherever it is sampled, piecewise linearly
// across the other way, so a few bands of evenly shaded colour draw it without a texture lookup
// (under a software renderer a looked-up pixel costs about three flat ones). GL-free.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/fields.hpp"

namespace furrow {

/// A texel as the atlas stores it: each channel of a colour (premultiplied) to a byte.
std::uint8_t to_texel_byte(float v);

/// A picture as its texels hold it: premultiplied bytes, bottom row first.
struct TexelImage {
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 4>> texels;

    /// The texel at (x, y); the empty padding round the picture outside it.
    std::array<std::uint8_t, 4> at(int x, int y) const;
};

/// The colour at `at` (0 at the slice's left or bottom edge, 1 at the other), premultiplied.
struct ShadeKnot {
    float at;
    Color color;
};

struct SliceShade {
    enum class Along : std::uint8_t {
        texture,  // drawn with the lookup
        up,       // rows alike: the colour changes only from bottom to top
        across,   // columns alike: the colour changes only from left to right
    };
    Along along = Along::texture;
    /// From 0 to 1, the colour linear between neighbours; two or more where it is not a texture.
    std::vector<ShadeKnot> knots;
};

/// How the texel rectangle [x0, x1] x [y0, y1] of `image` (texel edges at whole numbers) shades
/// when stretched over a screen rectangle and looked up with linear filtering: rows alike is
/// preferred, and knots closer than a byte to the line through their neighbours are left out.
SliceShade slice_shade(const TexelImage& image, float x0, float x1, float y0, float y1);

}  // namespace furrow
