/*
 * Measures, checks and escapes UTF-8, all resting on one step that returns the length of the
 * sequence at an index, or 0. The checker and the escaper both advance by that length. On 0 the
 * checker gives up, while the escaper writes the byte as hex and goes on.
 */
#include "platform/printable_text.hpp"

namespace furrow {

std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead == 0xE0) n = 3, lo = 0xA0;             // no overlong three-byte forms
    else if (lead == 0xED) n = 3, hi = 0x9F;             // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) n = 3;
    else if (lead == 0xF0) n = 4, lo = 0x90;             // no overlong four-byte forms
    else if (lead == 0xF4) n = 4, hi = 0x8F;             // nothing past U+10FFFF
    else if (lead >= 0xF1 && lead <= 0xF3) n = 4;
    else return 0;
    // Has to precede the reads below, which index without a bounds check: E2 82 at the end of the
    // text gives n = 3 with two bytes left, so 0.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_sequence_length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8_sequence_length(text, i);
        if (n == 0 || c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            // Moves one byte only, so a good character after a broken lead survives: C3 41 becomes
            // \xc3A.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace furrow
