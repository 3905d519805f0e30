#pragma once
// The interface's pictures packed into one texture, looked up by name, and drawn into the batch:
// nine-sliced where the picture has an edge, so corners keep their shape at any size. Where a
// slice's texels are alike along its rows or its columns (a plain square, a panel's middle and
// edges, a button's face), it is drawn as bands of flat colour, without the texture lookup, to
// the same pixels (render/view/sprite_shading.hpp); only corners and the like are looked up.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/gl.hpp"
#include "render/ui_batch.hpp"
#include "render/view/sprite_shading.hpp"

namespace furrow {

struct Sprite {
    UvRect uv;
    float border_uv_x = 0.0f, border_uv_y = 0.0f;  // the nine-slice edge in texture units
    float screen_border = 0.0f;                    // and on screen, in reference pixels
    /// How the nine slices shade, left to right from the bottom row up (with an edge), and how
    /// the picture shades stretched whole.
    std::array<SliceShade, 9> slices;
    SliceShade whole;
};

class SpriteAtlas {
public:
    /// Paints every picture and uploads the atlas (needs a current GL context).
    SpriteAtlas();
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    GLuint texture() const { return texture_; }
    /// The picture of that name; "panel" for a name it lacks.
    const Sprite& get(std::string_view name) const;
    const Sprite& white() const { return *white_; }
    bool has(std::string_view name) const { return sprites_.count(std::string(name)) != 0; }

    /// Draws a picture over `rect`, nine-sliced at `scale` pixels per reference pixel, cut to `clip`.
    void draw(UiBatch& batch, const Sprite& sprite, const ScreenRect& rect, float scale, const Color& color,
              const ScreenRect* clip = nullptr) const;

private:
    std::unordered_map<std::string, Sprite> sprites_;
    const Sprite* white_ = nullptr;
    const Sprite* fallback_ = nullptr;
    GLuint texture_ = 0;
};

}  // namespace furrow
