#pragma once
// Text through stb_truetype: the bundled fonts, glyphs rasterised at the exact pixel size they
// are shown at (so text is crisp at any window size) into one glyph texture that works as a
// cache, and line layout with word wrapping.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/gl.hpp"

namespace furrow {

enum class FontFace { regular = 0, bold = 1 };

/// A glyph's bitmap holds its coverage in the red channel and, in the green one, the coverage of
/// its drop shadow (a little right and below), so that a letter and its shadow are one quad and
/// one texture lookup. The bitmap is the union of both.
struct Glyph {
    float u0, v0, u1, v1;  // in the glyph texture
    int width, height;     // bitmap size in pixels, the shadow's margin included
    int left, top;         // bitmap's offset from the pen: left, and top above the baseline
    float advance;
};

/// One line of laid-out text: its bytes and its width in pixels.
struct TextLine {
    std::string_view text;
    float width;
};

class FontAtlas {
public:
    /// Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `font_dir`; raises std::runtime_error
    /// naming a file that cannot be read.
    explicit FontAtlas(const std::filesystem::path& font_dir);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    GLuint texture() const { return texture_; }
    /// Called just before the cache is emptied because it is full, so that gathered quads that
    /// use the old glyphs can be drawn first.
    void on_full(std::function<void()> fn) { on_full_ = std::move(fn); }

    /// The glyph of a code point at `pixels` (the em size), rasterised on first use.
    const Glyph& glyph(FontFace face, int pixels, std::uint32_t code_point);
    float kerning(FontFace face, int pixels, std::uint32_t left, std::uint32_t right);
    /// Ascent above and descent below the baseline (positive), and the distance between lines.
    float ascent(FontFace face, int pixels) const;
    float descent(FontFace face, int pixels) const;
    float line_height(FontFace face, int pixels) const;

    float measure(FontFace face, int pixels, std::string_view text);
    /// Splits at newlines and, where `max_width` > 0, between words so no line is wider (a single
    /// word wider than that stays whole).
    std::vector<TextLine> wrap(FontFace face, int pixels, std::string_view text, float max_width);

private:
    struct Font;
    void clear();
    std::vector<Font*> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    GLuint texture_ = 0;
    int size_ = 1024;
    int pen_x_ = 1, pen_y_ = 1, row_height_ = 0;
    std::function<void()> on_full_;
};

/// Decodes one UTF-8 code point at `i` and moves past it (a broken byte reads as U+FFFD).
std::uint32_t next_code_point(std::string_view s, std::size_t& i);

}  // namespace furrow
