#pragma once
// The values the preference-writer helper stores in round N, shared with the test that checks
// a killed writer left one whole round on disk.

#include "platform/preferences.hpp"

#include <cstdint>
#include <string>

namespace furrow::prefs_rounds {

// Big enough that a save takes a moment, so kills land in the middle of writes.
constexpr std::size_t kBlobBytes = 128 * 1024;

inline std::int32_t coins(std::int32_t round) { return (round * 37) % 1000003; }
inline float speed(std::int32_t round) { return static_cast<float>(round) * 0.25f + 0.1f; }
inline std::string name(std::int32_t round) { return "farmer \"" + std::to_string(round) + "\"\n\t\\"; }

inline std::string blob(std::int32_t round) {
    std::string s(kBlobBytes, ' ');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((round + static_cast<std::int32_t>(i)) % 251 + 1);
    return s;
}

/// Stores every value of one round; "round" is written last so a mix would show.
inline void write(Preferences& prefs, std::int32_t round) {
    prefs.set_int("coins", coins(round));
    prefs.set_float("speed", speed(round));
    prefs.set_string("name", name(round));
    prefs.set_string("blob", blob(round));
    prefs.set_int("round", round);
}

/// Empty when every key holds the value of the store's round, else what differs.
inline std::string check(const Preferences& prefs) {
    const std::int32_t round = prefs.get_int("round", -1);
    if (round < 0) return prefs.describe().empty() ? std::string() : "values without a round";
    std::string err;
    if (prefs.get_int("coins", -1) != coins(round)) err += " coins";
    if (prefs.get_float("speed", -1.0f) != speed(round)) err += " speed";
    if (prefs.get_string("name") != name(round)) err += " name";
    if (prefs.get_string("blob") != blob(round)) err += " blob";
    return err.empty() ? err : "round " + std::to_string(round) + " differs in" + err;
}

}  // namespace furrow::prefs_rounds
