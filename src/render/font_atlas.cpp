/*
 * Turns text into glyph images and line measurements, rasterizing letters with stb_truetype the
 * first time they are asked for. glyph packs each new image into rows of one shared texture and
 * remembers its place and metrics under face, size and code point; when no row is left, clear
 * empties the cache and packing starts again. measure adds up advances and kerning through glyph,
 * and wrap breaks lines by calling measure, so even measuring can rasterize, upload and clear.
 * Those calls therefore need the GL context, and a Glyph reference must not be kept across them.
 */
#include "render/font_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace furrow {

namespace {

// How far a glyph's shadow falls below it at `pixels`, in whole pixels (half that to the right).
int shadow_drop(int pixels) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * 0.06f))); }

}  // namespace

// info points into data, so the bytes must stay in place and unchanged for as long as the font is
// used. The three metrics are in font units, with descent usually negative.
struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, gap = 0;
    // Here pixels is the size of the em, not the height from ascent to descent: with 2048 units to
    // the em, 16 pixels gives 16/2048.
    float scale(int pixels) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels)); }
};

// Decodes one UTF-8 character at i, which must be inside s, and moves i past it. At least one byte
// is consumed even on bad input, so loops over a string end; bad input yields U+FFFD. For the
// bytes C3 A9, the lead byte leaves 3 and the next adds 0x29, giving 0xE9.
std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; a stray continuation byte (0x80 to 0xBF) gives
    // -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // Stops in front of the byte that does not fit, so the next call reads it as the start of
        // a character.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Load order matters: a FontFace value is used as the index into fonts_, so 0 is the regular face
// and 1 the bold.
FontAtlas::FontAtlas(const std::filesystem::path& font_dir) {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::ifstream in(font_dir / file, std::ios::binary);
        auto* f = new Font;
        fonts_.push_back(f);
        f->data.assign(std::istreambuf_iterator<char>(in), {});
        // A file that cannot be opened shows up as empty data, and testing that first keeps
        // stb_truetype from reading a missing header.
        if (f->data.empty() ||
            !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0)))
            throw std::runtime_error("cannot read the font " + (font_dir / file).string());
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->gap);
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Two bytes a texel: red holds the letter's coverage, green its shadow's.
    std::vector<unsigned char> blank(static_cast<std::size_t>(size_ * size_ * 2), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, size_, size_, 0, GL_RG, GL_UNSIGNED_BYTE, blank.data());
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
    for (Font* f : fonts_) delete f;
}

// The callback runs before anything is reset, while the coordinates handed out so far still match
// the texture. The texture's pixels stay until new glyphs overwrite them.
void FontAtlas::clear() {
    if (on_full_) on_full_();
    glyphs_.clear();
    pen_x_ = pen_y_ = 1;
    row_height_ = 0;
}

// The reference holds until the next clear, which any later lookup of an uncached glyph may cause.
const Glyph& FontAtlas::glyph(FontFace face, int pixels, std::uint32_t cp) {
    // Face sits from bit 56, size in bits 32 to 55 and the code point below: face 1, 16 pixels and
    // 'A' give 0x0100001000000041.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(pixels) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const Font& f = *fonts_[static_cast<std::size_t>(face)];
    float scale = f.scale(pixels);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &advance, &lsb);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&f.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    // The letter's own box, then the box with its shadow's margin to the right and below.
    const int lw = x1 - x0, lh = y1 - y0;
    // At 48 pixels the drop is 3 and the right margin 2, because a shift of 1.5 texels spills into
    // a second column.
    const int drop = shadow_drop(pixels), right = (drop + 1) / 2;
    // A space has an empty box and gets no shadow margin either, so it takes no room in the
    // texture.
    int w = lw > 0 && lh > 0 ? lw + right : 0, h = lw > 0 && lh > 0 ? lh + drop : 0;
    if (w > size_ - 2 || h > size_ - 2) w = h = 0;  // larger than the whole cache: drawn as a space
    // The row is full: start another below its tallest glyph, with one texel between.
    if (pen_x_ + w + 1 > size_) {
        pen_x_ = 1;
        pen_y_ += row_height_ + 1;
        row_height_ = 0;
    }
    // After clear the pen is at 1, and the size limit above guarantees a fit there, so the
    // repeated call does not clear again.
    if (pen_y_ + h + 1 > size_) {
        clear();
        return glyph(face, pixels, cp);
    }
    Glyph g{};
    g.width = w;
    g.height = h;
    g.left = x0;
    // Bitmap rows count downwards from the baseline, so the sign flips to give a height above it.
    g.top = -y0;
    g.advance = static_cast<float>(advance) * scale;
    if (w > 0 && h > 0) {
        std::vector<unsigned char> letter(static_cast<std::size_t>(lw * lh));
        stbtt_MakeCodepointBitmap(&f.info, letter.data(), lw, lh, lw, scale, scale, static_cast<int>(cp));
        // Reads as zero outside the letter's box, which lets the margins and the shifted shadow be
        // sampled without bounds checks.
        auto coverage = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < lw && y < lh ? static_cast<float>(letter[static_cast<std::size_t>(y * lw + x)])
                                                        : 0.0f;
        };
        // The shadow is the letter moved `drop` rows down and half as far right; an odd drop moves
        // it half a texel, read as the mean of two (as a linear filter would).
        const int whole = drop / 2;
        const bool half = drop % 2 != 0;
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w * h * 2));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float shade = coverage(x - whole, y - drop);
                // With a drop of 3, whole is 1, so this averages the letter's columns x - 1 and x
                // - 2.
                if (half) shade = 0.5f * (shade + coverage(x - whole - 1, y - drop));
                unsigned char* texel = &bitmap[static_cast<std::size_t>((y * w + x) * 2)];
                texel[0] = static_cast<unsigned char>(coverage(x, y));
                texel[1] = static_cast<unsigned char>(std::lround(shade));
            }
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows are packed tightly: 7 texels take 14 bytes, where GL's default alignment of 4 would
        // step 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, pen_x_, pen_y_, w, h, GL_RG, GL_UNSIGNED_BYTE, bitmap.data());
        // The bitmap's first row is its top: v runs downwards in the texture, so v0 (bottom) is the last row.
        float inv = 1.0f / static_cast<float>(size_);
        g.u0 = static_cast<float>(pen_x_) * inv;
        g.u1 = static_cast<float>(pen_x_ + w) * inv;
        g.v0 = static_cast<float>(pen_y_ + h) * inv;
        g.v1 = static_cast<float>(pen_y_) * inv;
        pen_x_ += w + 1;
        row_height_ = std::max(row_height_, h);
    }
    // Glyphs without pixels are stored too, so their advance is worked out once.
    return glyphs_.emplace(key, g).first->second;
}

float FontAtlas::kerning(FontFace face, int pixels, std::uint32_t left, std::uint32_t right) {
    const Font& f = *fonts_[static_cast<std::size_t>(face)];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left), static_cast<int>(right))) *
           f.scale(pixels);
}

float FontAtlas::ascent(FontFace face, int pixels) const {
    const Font& f = *fonts_[static_cast<std::size_t>(face)];
    return static_cast<float>(f.ascent) * f.scale(pixels);
}

// Negated to give a positive distance below the baseline.
float FontAtlas::descent(FontFace face, int pixels) const {
    const Font& f = *fonts_[static_cast<std::size_t>(face)];
    return static_cast<float>(-f.descent) * f.scale(pixels);
}

// Subtracting the negative descent adds it: 1900, -500 and no gap at 2048 units to the em make
// 18.75 pixels at size 16.
float FontAtlas::line_height(FontFace face, int pixels) const {
    const Font& f = *fonts_[static_cast<std::size_t>(face)];
    return static_cast<float>(f.ascent - f.descent + f.gap) * f.scale(pixels);
}

float FontAtlas::measure(FontFace face, int pixels, std::string_view text) {
    float width = 0.0f;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = next_code_point(text, i);
        // Zero stands for no left neighbour, so the first character gets no kerning.
        if (previous) width += kerning(face, pixels, previous, cp);
        width += glyph(face, pixels, cp).advance;
        previous = cp;
    }
    return width;
}

// Each newline ends a paragraph, so empty text gives one empty line and a trailing newline adds
// another. A max_width of zero or less turns wrapping off.
std::vector<TextLine> FontAtlas::wrap(FontFace face, int pixels, std::string_view text, float max_width) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (max_width <= 0.0f) {
            lines.push_back({paragraph, measure(face, pixels, paragraph)});
        } else {
            // Greedy: add words while the line still fits.
            std::size_t line_start = 0;
            while (true) {
                std::size_t fit_end = std::string_view::npos;
                float fit_width = 0.0f;
                std::size_t search_from = line_start;
                while (true) {
                    std::size_t space = paragraph.find(' ', search_from);
                    std::size_t candidate = space == std::string_view::npos ? paragraph.size() : space;
                    // Measured afresh from the line's start, so the width includes the spaces and
                    // kerning between words.
                    float w = measure(face, pixels, paragraph.substr(line_start, candidate - line_start));
                    // The first word is accepted whatever its width, so an overlong one gets a
                    // line to itself and the loop still moves on.
                    if (w > max_width && fit_end != std::string_view::npos) break;
                    fit_end = candidate;
                    fit_width = w;
                    if (candidate == paragraph.size()) break;
                    search_from = candidate + 1;
                }
                // If "aa bb cc" has room for "aa bb", the candidates end at 2, 5 and 8; the last
                // is too wide, so the line ends at 5 and the next starts at 6.
                lines.push_back({paragraph.substr(line_start, fit_end - line_start), fit_width});
                if (fit_end >= paragraph.size()) break;
                line_start = fit_end + 1;  // past the space
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace furrow
