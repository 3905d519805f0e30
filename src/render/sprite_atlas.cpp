#include "render/sprite_atlas.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "render/sprite_art.hpp"

namespace furrow {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 2;  // empty pixels between pictures, so filtering never bleeds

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
                for (int k = 0; k < 4; ++k)
                    d[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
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
    if (edge <= 0.0f || s.border_uv_x <= 0.0f) {
        batch.quad(r, s.uv, color, UiInk::sprite, clip);
        return;
    }
    // The slices' corners: on screen and in the texture.
    float xs[4] = {r.x, r.x + edge, r.x + r.w - edge, r.x + r.w};
    float ys[4] = {r.y, r.y + edge, r.y + r.h - edge, r.y + r.h};
    float us[4] = {s.uv.u0, s.uv.u0 + s.border_uv_x, s.uv.u1 - s.border_uv_x, s.uv.u1};
    float vs[4] = {s.uv.v0, s.uv.v0 + s.border_uv_y, s.uv.v1 - s.border_uv_y, s.uv.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            batch.quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                       color, UiInk::sprite, clip);
}

}  // namespace furrow
