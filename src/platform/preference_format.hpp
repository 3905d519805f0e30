#pragma once
// The preference file's text: one entry per line, sorted by key, and a checksum line.
//
//   furrow-prefs 1
//   int "LevelNo" 3
//   float "volume" 0.75
//   string "name" "Ann \"the farmer\"\n"
//   checksum 0123456789abcdef
//
// Keys and strings are quoted with \\ \" \n \t \r and \xHH escapes, so every byte round-trips and
// a line never holds a raw control byte. Floats use the shortest text that reads back to the same
// bits. The checksum is FNV-1a 64 of every byte before its line; nothing may follow it, so a
// truncated, garbled or appended file is caught.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace furrow {

// The variant's index is the kind: 0 int, 1 float, 2 string.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

struct PreferenceKeyHash {
    using is_transparent = void;
    // Not noexcept on purpose: libstdc++ then keeps each node's hash, so walking a bucket compares
    // hashes instead of rehashing or comparing every key.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using PreferenceMap = std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

/// FNV-1a 64: the file's checksum, and the store's hash.
struct Fnv1a {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void byte(unsigned char c) { h = (h ^ c) * 0x100000001b3ull; }
    void bytes(std::string_view s) {
        for (unsigned char c : s) byte(c);
    }
    void u32(std::uint32_t v) {  // little-endian, so the hash is the same on every platform
        for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
    }
};

/// The whole file for these values.
std::string format_preferences(const PreferenceMap& map);
/// Reads a whole file into `map`. The place and reason of the first fault ("line 3 (bad int
/// value)"), or nothing when the file is valid.
std::optional<std::string> parse_preferences(std::string_view text, PreferenceMap& map);

/// The entries, sorted by key.
std::vector<const PreferenceMap::value_type*> sorted_entries(const PreferenceMap& map);
/// "int", "float" or "string".
std::string_view kind_word(const PreferenceValue& value);
/// A value as the file writes it (a string quoted and escaped).
void append_value(std::string& out, const PreferenceValue& value);

}  // namespace furrow
