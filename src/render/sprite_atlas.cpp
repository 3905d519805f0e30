/*
 * Paints every picture, packs them into one square texture and records for each where it lies and
 * how its slices shade; draw later turns those records into quads for a UiBatch. Packing and
 * shading finish in memory before the upload, and nothing changes the table afterwards, so
 * references from get last as long as the atlas. A GL context must be current when it is built and
 * when it is destroyed.
 */
#include "render/sprite_atlas.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "render/sprite_art.hpp"

namespace furrow {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 2;  // empty pixels between pictures, so filtering never bleeds

// The picture's texels, as the atlas holds them.
TexelImage texels_of(const SpriteImage& image) {
    TexelImage out{image.width, image.height, {}};
    out.texels.reserve(image.pixels.size());
    for (const Color& c : image.pixels)
        out.texels.push_back({to_texel_byte(c.r), to_texel_byte(c.g), to_texel_byte(c.b), to_texel_byte(c.a)});
    return out;
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
    std::vector<SpriteImage> images = paint_sprites();
    // All zero at first, so the padding between pictures is transparent.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasSize * kAtlasSize * 4), 0);
    // Shelves, tallest pictures first.
    std::vector<const SpriteImage*> order;
    // These point into images, which must not grow from here on.
    for (const SpriteImage& i : images) order.push_back(&i);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
    int x = kPadding, y = kPadding, shelf = 0;
    const float inv = 1.0f / kAtlasSize;
    for (const SpriteImage* image : order) {
        // Starts a new shelf when the right padding would not fit: at x = 900 a width of 122 ends
        // exactly at 1024 and stays, while 123 wraps to x = 2.
        if (x + image->width + kPadding > kAtlasSize) x = kPadding, y += shelf + kPadding, shelf = 0;
        // Thrown before the texture is created, so no GL object is left behind.
        if (y + image->height + kPadding > kAtlasSize) throw std::runtime_error("the sprite atlas is too small");
        const TexelImage texels = texels_of(*image);
        for (int row = 0; row < image->height; ++row)
            for (int col = 0; col < image->width; ++col)
                std::copy_n(texels.at(col, row).data(), 4,
                            &pixels[static_cast<std::size_t>(((y + row) * kAtlasSize + x + col) * 4)]);
        Sprite s;
        // Plain squares are sampled at their middle only, so their edges never blur.
        bool flat = image->width <= 4;
        // For a picture 4 wide this samples from 1.5 to 2.5, the centres of its two middle texels,
        // so linear filtering never reaches the padding.
        float inset = flat ? 1.5f : 0.0f;
        s.uv = {(x + inset) * inv, (y + inset) * inv, (x + image->width - inset) * inv,
                (y + image->height - inset) * inv};
        const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
        // Bounds are in the picture's own texels, not the atlas's.
        s.whole = slice_shade(texels, inset, w - inset, inset, h - inset);
        if (!flat) {
            s.border_uv_x = static_cast<float>(image->border) * inv;
            s.border_uv_y = static_cast<float>(image->border) * inv;
            s.screen_border = image->screen_border;
            const float b = static_cast<float>(image->border);
            // Width 64 with border 16 cuts at 0, 16, 48 and 64.
            const float xs[4] = {0.0f, b, w - b, w}, ys[4] = {0.0f, b, h - b, h};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    s.slices[j * 3 + i] = slice_shade(texels, xs[i], xs[i + 1], ys[j], ys[j + 1]);
        }
        sprites_[image->name] = s;
        x += image->width + kPadding;
        shelf = std::max(shelf, image->height);
    }
    // Throws when the name is missing, so a finished atlas has both pictures.
    white_ = &sprites_.at("white");
    fallback_ = &sprites_.at("panel");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // No mipmaps are uploaded, and the default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

SpriteAtlas::~SpriteAtlas() { glDeleteTextures(1, &texture_); }

const Sprite& SpriteAtlas::get(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it != sprites_.end() ? it->second : *fallback_;
}

// The batch's quad multiplies by alpha itself and so gets the plain colour; shaded expects that
// done already and gets tint.
void SpriteAtlas::draw(UiBatch& batch, const Sprite& s, const ScreenRect& r, float scale, const Color& color,
                       const ScreenRect* clip) const {
    const Color tint{color.r * color.a, color.g * color.a, color.b * color.a, color.a};  // premultiplied, as texels are
    // One slice: looked up, or as bands between its knots.
    auto slice = [&](const SliceShade& shade, const ScreenRect& on, const UvRect& uv) {
        if (shade.along == SliceShade::Along::texture) {
            batch.quad(on, uv, color, UiInk::sprite, clip);
            return;
        }
        const bool across = shade.along == SliceShade::Along::across;
        const float start = across ? on.x : on.y, length = across ? on.w : on.h;
        // Knots at 0, 0.25 and 1 over a width of 40 from x = 100 give bands 100 to 110 and 110 to
        // 140. Fewer than two knots draw nothing.
        for (std::size_t k = 0; k + 1 < shade.knots.size(); ++k) {
            const ShadeKnot &a = shade.knots[k], &b = shade.knots[k + 1];
            const float p0 = start + length * a.at, p1 = start + length * b.at;
            const ScreenRect band = across ? ScreenRect{p0, on.y, p1 - p0, on.h} : ScreenRect{on.x, p0, on.w, p1 - p0};
            batch.shaded(band, a.color * tint, b.color * tint, across, clip);
        }
    };
    // Capped at half of each side so opposite corners never overlap: an edge of 40 in a height of
    // 60 becomes 30, leaving the middle row empty.
    const float edge = std::min({s.screen_border * scale, r.w * 0.5f, r.h * 0.5f});
    if (edge <= 0.0f || s.border_uv_x <= 0.0f) {
        slice(s.whole, r, s.uv);
        return;
    }
    // The slices' corners: on screen and in the texture.
    const float xs[4] = {r.x, r.x + edge, r.x + r.w - edge, r.x + r.w};
    const float ys[4] = {r.y, r.y + edge, r.y + r.h - edge, r.y + r.h};
    // The texture cuts stay at the full border even when the screen edge was capped, so corners
    // shrink whole.
    const float us[4] = {s.uv.u0, s.uv.u0 + s.border_uv_x, s.uv.u1 - s.border_uv_x, s.uv.u1};
    const float vs[4] = {s.uv.v0, s.uv.v0 + s.border_uv_y, s.uv.v1 - s.border_uv_y, s.uv.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            slice(s.slices[j * 3 + i], {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                  {us[i], vs[j], us[i + 1], vs[j + 1]});
}

}  // namespace furrow
