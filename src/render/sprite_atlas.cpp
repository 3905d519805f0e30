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

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Whether the texels a filtered lookup of the picture's middle can reach (the middle slice and
// one texel round it; the whole picture without an edge) are the same along each row, and the
// rows go evenly from the first to the last (to a byte); then the colours a lookup finds at the
// slice's bottom and top edges, straight.
bool flat_middle(const SpriteImage& image, Color& bottom, Color& top) {
    const int in = image.border > 0 ? image.border - 1 : 0;
    const int x1 = image.width - in, y1 = image.height - in;
    if (x1 - in <= 0 || y1 - in <= 0) return false;
    using Bytes = std::array<std::uint8_t, 4>;
    auto bytes = [&](int x, int y) {
        const Color& c = image.pixels[static_cast<std::size_t>(y * image.width + x)];
        return Bytes{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    };
    const Bytes first = bytes(in, in), last = bytes(in, y1 - 1);
    // Premultiplied, as the texture holds it, at a height in texel rows from the first one.
    auto at = [&](float rows) {
        const float t = y1 - 1 > in ? rows / static_cast<float>(y1 - 1 - in) : 0.0f;
        Color c;
        for (int k = 0; k < 4; ++k) c[k] = (static_cast<float>(first[k]) + (last[k] - first[k]) * t) / 255.0f;
        return c;
    };
    for (int y = in; y < y1; ++y) {
        const Bytes row = bytes(in, y);
        const Color even = at(static_cast<float>(y - in));
        for (int k = 0; k < 4; ++k)
            if (std::abs(row[k] / 255.0f - even[k]) > 1.01f / 255.0f) return false;
        for (int x = in; x < x1; ++x)
            if (bytes(x, y) != row) return false;
    }
    auto straight = [](const Color& c) {
        auto un = [&](float v) { return c.a > 0.0f ? std::min(1.0f, v / c.a) : 0.0f; };
        return Color{un(c.r), un(c.g), un(c.b), c.a};
    };
    // A lookup at the slice's edge (texel row `border`, whose centre is half a row up) finds the
    // rows either side halved; without an edge the picture is one colour.
    const float edge = image.border > 0 ? 0.5f : 0.0f;
    bottom = straight(at(edge));
    top = straight(at(static_cast<float>(y1 - 1 - in) - edge));
    return true;
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
    std::vector<SpriteImage> images = paint_sprites();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasSize * kAtlasSize * 4), 0);
    // Shelves, tallest pictures first.
    std::vector<const SpriteImage*> order;
    for (const SpriteImage& i : images) order.push_back(&i);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
    int x = kPadding, y = kPadding, shelf = 0;
    const float inv = 1.0f / kAtlasSize;
    for (const SpriteImage* image : order) {
        if (x + image->width + kPadding > kAtlasSize) x = kPadding, y += shelf + kPadding, shelf = 0;
        if (y + image->height + kPadding > kAtlasSize) throw std::runtime_error("the sprite atlas is too small");
        for (int row = 0; row < image->height; ++row)
            for (int col = 0; col < image->width; ++col) {
                const Color& c = image->pixels[static_cast<std::size_t>(row * image->width + col)];
                std::uint8_t* d = &pixels[static_cast<std::size_t>(((y + row) * kAtlasSize + x + col) * 4)];
                for (int k = 0; k < 4; ++k) d[k] = to_byte(c[k]);
            }
        Sprite s;
        // Plain squares are sampled at their middle only, so their edges never blur.
        bool flat = image->width <= 4;
        float inset = flat ? 1.5f : 0.0f;
        s.uv = {(x + inset) * inv, (y + inset) * inv, (x + image->width - inset) * inv,
                (y + image->height - inset) * inv};
        if (!flat) {
            s.border_uv_x = static_cast<float>(image->border) * inv;
            s.border_uv_y = static_cast<float>(image->border) * inv;
            s.screen_border = image->screen_border;
        }
        s.flat_middle = flat_middle(*image, s.middle_bottom, s.middle_top);
        sprites_[image->name] = s;
        x += image->width + kPadding;
        shelf = std::max(shelf, image->height);
    }
    white_ = &sprites_.at("white");
    fallback_ = &sprites_.at("panel");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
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

void SpriteAtlas::draw(UiBatch& batch, const Sprite& s, const ScreenRect& r, float scale, const Color& color,
                       const ScreenRect* clip) const {
    float edge = std::min({s.screen_border * scale, r.w * 0.5f, r.h * 0.5f});
    auto tinted = [&](const Color& c) { return Color{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}; };
    const Color flat_bottom = tinted(s.middle_bottom), flat_top = tinted(s.middle_top);
    if (edge <= 0.0f || s.border_uv_x <= 0.0f) {
        // Stretched whole: flat only when the picture has no edge.
        if (s.flat_middle && s.border_uv_x <= 0.0f) batch.quad(r, s.uv, flat_bottom, UiInk::flat, clip, &flat_top);
        else batch.quad(r, s.uv, color, UiInk::sprite, clip);
        return;
    }
    // The slices' corners: on screen and in the texture.
    float xs[4] = {r.x, r.x + edge, r.x + r.w - edge, r.x + r.w};
    float ys[4] = {r.y, r.y + edge, r.y + r.h - edge, r.y + r.h};
    float us[4] = {s.uv.u0, s.uv.u0 + s.border_uv_x, s.uv.u1 - s.border_uv_x, s.uv.u1};
    float vs[4] = {s.uv.v0, s.uv.v0 + s.border_uv_y, s.uv.v1 - s.border_uv_y, s.uv.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const bool middle = i == 1 && j == 1 && s.flat_middle;
            batch.quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                       middle ? flat_bottom : color, middle ? UiInk::flat : UiInk::sprite, clip,
                       middle ? &flat_top : nullptr);
        }
}

}  // namespace furrow
