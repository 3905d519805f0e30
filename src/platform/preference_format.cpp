/*
 * Writes a preference map as text and reads it back: a header line, one line per entry in key
 * order, then a checksum over the bytes before it. An entry is a kind word, a quoted key and a
 * value, with control bytes escaped so that it stays on one line. Reading stops at the first fault
 * and reports its line and reason. Entries go into the caller's map as they are read, before the
 * checksum is compared, so a failed read can leave some behind.
 */
#include "platform/preference_format.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <type_traits>

namespace furrow {
namespace {

// The line break is part of the match, so a first line of "furrow-prefs 10" is refused.
constexpr std::string_view kHeader = "furrow-prefs 1\n";
constexpr std::string_view kChecksumWord = "checksum ";
// The order must match the alternatives of PreferenceValue: a word's position is the variant
// index, both in kind_word and in parse_entry.
constexpr std::string_view kKindWords[] = {"int", "float", "string"};

std::uint64_t fnv1a(std::string_view s) {
    Fnv1a f;
    f.bytes(s);
    return f.h;
}

void append_quoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the c < 0x20 test;
        // as unsigned it is copied through unchanged, which keeps UTF-8 text readable.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    // High half first: byte 0x1b gives 1 and 11, written as \x1b.
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// Without a precision, to_chars writes the shortest text that reads back to the same float,
// whatever the locale: 0.1f becomes 0.1.
void append_float(std::string& out, float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void append_int(std::string& out, std::int32_t v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at line[i], leaving i after the closing quote. Returns an error or null.
const char* parse_quoted(std::string_view line, std::size_t& i, std::string& out) {
    if (i >= line.size() || line[i] != '"') return "expected a quoted string";
    ++i;
    while (true) {
        if (i >= line.size()) return "unterminated string";
        const char c = line[i++];
        if (c == '"') return nullptr;
        if (c == '\\') {
            if (i >= line.size()) return "unterminated string";
            const char e = line[i++];
            switch (e) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'x': {
                    // Bounds are checked before each digit is read, so an escape cut off by the
                    // end of the line counts as a bad digit. Upper-case digits are accepted too,
                    // though the writer uses lower case.
                    const int hi = i < line.size() ? hex_digit(line[i]) : -1;
                    const int lo = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
                    if (hi < 0 || lo < 0) return "bad \\x escape";
                    out += static_cast<char>(hi * 16 + lo);
                    i += 2;
                    break;
                }
                default: return "bad escape";
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            // The writer escapes these bytes, so a raw one means the text did not come from it.
            return "control byte in string";
        } else {
            out += c;
        }
    }
}

// Succeeds only if the number fills the whole text. "12x" stops early, an empty text has no
// number, and 3000000000 is out of range for a 32-bit int; these are refused, as is a leading
// space or plus sign.
template <class T>
bool parse_number(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_same_v<T, float>)
        r = std::from_chars(s.data(), end, out, std::chars_format::general);
    else
        r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// One entry line without its '\n'. Returns an error or null.
const char* parse_entry(std::string_view line, PreferenceMap& map) {
    // The first space ends the kind word; spaces inside the key come later, within its quotes.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return "bad entry";
    const std::string_view word = line.substr(0, space);
    const auto kind_it = std::find(std::begin(kKindWords), std::end(kKindWords), word);
    if (kind_it == std::end(kKindWords)) return "unknown kind";
    const auto kind = kind_it - std::begin(kKindWords);

    std::size_t i = space + 1;
    std::string key;
    if (const char* err = parse_quoted(line, i, key)) return err;
    if (i >= line.size() || line[i] != ' ') return "expected a value after the key";
    ++i;
    const std::string_view rest = line.substr(i);

    PreferenceValue value;
    if (kind == 0) {
        std::int32_t v;
        if (!parse_number(rest, v)) return "bad int value";
        value.emplace<0>(v);
    } else if (kind == 1) {
        float v;
        if (!parse_number(rest, v)) return "bad float value";
        value.emplace<1>(v);
    } else {
        std::string s;
        // Parses from the full line rather than from rest, so that i ends up as an offset into
        // line for the check that follows.
        if (const char* err = parse_quoted(line, i, s)) return err;
        if (i != line.size()) return "text after the string";
        value.emplace<2>(std::move(s));
    }
    // emplace leaves an existing entry alone, so a repeated key is reported and the first value
    // stays. A key already in the map before the read counts as repeated too.
    if (!map.emplace(std::move(key), std::move(value)).second) return "duplicate key";
    return nullptr;
}

}  // namespace

// Sorting makes equal maps give identical text and checksum. The pointers lead into the map, so it
// must outlive the result and keep its entries meanwhile.
std::vector<const PreferenceMap::value_type*> sorted_entries(const PreferenceMap& map) {
    std::vector<const PreferenceMap::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    return entries;
}

std::string_view kind_word(const PreferenceValue& value) { return kKindWords[value.index()]; }

void append_value(std::string& out, const PreferenceValue& v) {
    switch (v.index()) {
        case 0: append_int(out, std::get<0>(v)); break;
        case 1: append_float(out, std::get<1>(v)); break;
        default: append_quoted(out, std::get<2>(v)); break;
    }
}

// An empty map still gives a valid text: the header followed by the checksum line.
std::string format_preferences(const PreferenceMap& map) {
    std::string out(kHeader);
    for (const auto* entry : sorted_entries(map)) {
        out += kind_word(entry->second);
        out += ' ';
        append_quoted(out, entry->first);
        out += ' ';
        append_value(out, entry->second);
        out += '\n';
    }
    char sum[17];
    // Hashed before the checksum word is appended, so the sum covers the header and entries with
    // their line breaks.
    auto r = std::to_chars(sum, sum + sizeof sum, fnv1a(out), 16);
    out += kChecksumWord;
    // Pads to the fixed 16 digits the reader demands: a sum of 1f gets 14 zeros in front.
    out.append(16 - static_cast<std::size_t>(r.ptr - sum), '0');
    out.append(sum, r.ptr);
    out += '\n';
    return out;
}

std::optional<std::string> parse_preferences(std::string_view text, PreferenceMap& map) {
    auto fault = [](std::size_t line, std::string_view why) {
        return "line " + std::to_string(line) + " (" + std::string(why) + ")";
    };
    if (text.substr(0, kHeader.size()) != kHeader) return fault(1, "bad header");
    std::size_t pos = kHeader.size();
    for (std::size_t line_no = 2;; ++line_no) {
        if (pos >= text.size()) return fault(line_no, "missing checksum");
        const std::size_t nl = text.find('\n', pos);
        // The final line needs its line break as well, which exposes a text cut off inside the
        // checksum line.
        if (nl == std::string_view::npos) return fault(line_no, "truncated line");
        const std::string_view line = text.substr(pos, nl - pos);
        if (line.substr(0, kChecksumWord.size()) == kChecksumWord) {
            const std::string_view digits = line.substr(kChecksumWord.size());
            std::uint64_t stored = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
            if (digits.size() != 16 || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                return fault(line_no, "bad checksum line");
            // pos is still the start of the checksum line, so this hashes the same bytes as the
            // writer did.
            if (stored != fnv1a(text.substr(0, pos))) return fault(line_no, "checksum mismatch");
            if (nl + 1 != text.size()) return fault(line_no + 1, "data after the checksum");
            return std::nullopt;
        }
        if (const char* err = parse_entry(line, map)) return fault(line_no, err);
        pos = nl + 1;
    }
}

}  // namespace furrow
