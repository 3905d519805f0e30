// Preference store reads and writes against a plain std::unordered_map doing the same lookups.
// Keys come from string literals, as game code passes them; each iteration touches every key.

#include "platform/preferences.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>

namespace {

// Names as the game's behaviours spell them; a few are past the short-string limit.
constexpr const char* kKeys[] = {
    "race",          "move",          "brake",           "steer",
    "rot",           "LevelNo",       "UnLocked",        "CoinScore",
    "EpisodeNo",     "UnLockedEpisodes", "TotalCoins",   "Sound",
    "Music",         "Vibration",     "Controls",        "SelectedVehicle",
    "SelectedTractor", "UserName",    "ShowingUsernameDialouge", "RateUs",
    "RemoveAds",     "Sensitivity",   "CameraView",      "Graphics",
    "Level1Stars",   "Level2Stars",   "TutorialDone",    "DailyReward",
    "LastRewardDay", "WheetCutterLevel",
};
// Taken from the array, so the items-per-second figure follows when a key is added. With the 30
// keys here, 1000 iterations count as 30000 items.
constexpr std::int64_t kKeyCount = static_cast<std::int64_t>(std::size(kKeys));

// Values that change on every write (a repeated value is no change) and never overflow.
std::int32_t next_int(std::uint32_t& n) { return static_cast<std::int32_t>(n++ & 0xffffff); }
// The mask keeps the whole part at 65535 or less, where a float holds the added half exactly, so
// neighbouring values never round to the same number. After 65535.5 the sequence starts again at
// 0.5.
float next_float(std::uint32_t& n) { return static_cast<float>(n++ & 0xffff) + 0.5f; }

// Fills the store before the timed loop, so each read finds its key and none falls back to a
// default.
void BM_PrefsGetInt(benchmark::State& state) {
    furrow::Preferences prefs;
    std::uint32_t n = 0;
    for (const char* key : kKeys) prefs.set_int(key, next_int(n));
    // DoNotOptimize makes each result count as used; without it the compiler could drop reads
    // whose value goes nowhere.
    for (auto _ : state)
        for (const char* key : kKeys) benchmark::DoNotOptimize(prefs.get_int(key));
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetInt(benchmark::State& state) {
    furrow::Preferences prefs;
    std::uint32_t n = 0;
    for (const char* key : kKeys) prefs.set_int(key, next_int(n));
    // n runs on from the fill, so a key's new value differs from the one it holds: "race" gets 0
    // in the fill, then 30, then 60.
    for (auto _ : state)
        for (const char* key : kKeys) prefs.set_int(key, next_int(n));
    benchmark::DoNotOptimize(prefs.get_int("race"));
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetFloat(benchmark::State& state) {
    furrow::Preferences prefs;
    std::uint32_t n = 0;
    for (const char* key : kKeys) prefs.set_float(key, next_float(n));
    for (auto _ : state)
        for (const char* key : kKeys) benchmark::DoNotOptimize(prefs.get_float(key));
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_PrefsGetFloat);

// Filled with floats as well, so the timed writes replace a float with a float and do not change a
// key's kind.
void BM_PrefsSetFloat(benchmark::State& state) {
    furrow::Preferences prefs;
    std::uint32_t n = 0;
    for (const char* key : kKeys) prefs.set_float(key, next_float(n));
    // The values still change where the sequence wraps: "race" goes from 65520.5 to 14.5, since 30
    // keys do not divide the period of 65536.
    for (auto _ : state)
        for (const char* key : kKeys) prefs.set_float(key, next_float(n));
    benchmark::DoNotOptimize(prefs.get_float("race"));
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_PrefsSetFloat);

// The baseline: what game code would pay with a bare map of one kind.
template <class T>
T baseline_get(const std::unordered_map<std::string, T>& map, const char* key) {
    // The map's find takes a std::string, so each lookup builds one from the literal, and a key
    // too long for the short-string buffer also costs an allocation.
    const auto it = map.find(key);
    // A missing key yields zero and is not inserted, as operator[] would do.
    return it != map.end() ? it->second : T{};
}

void BM_MapGetInt(benchmark::State& state) {
    std::unordered_map<std::string, std::int32_t> map;
    std::uint32_t n = 0;
    for (const char* key : kKeys) map[key] = next_int(n);
    for (auto _ : state)
        for (const char* key : kKeys) benchmark::DoNotOptimize(baseline_get(map, key));
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_MapGetInt);

void BM_MapSetInt(benchmark::State& state) {
    std::unordered_map<std::string, std::int32_t> map;
    std::uint32_t n = 0;
    for (const char* key : kKeys) map[key] = next_int(n);
    // The fill has put the keys in the map, so these writes only overwrite: no node is added and
    // no rehash falls inside the timing.
    for (auto _ : state)
        for (const char* key : kKeys) map[key] = next_int(n);
    // Dereferenced without a test against end(), so "race" must stay in kKeys for the fill to
    // insert it.
    benchmark::DoNotOptimize(map.find("race")->second);
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_MapSetInt);

void BM_MapGetFloat(benchmark::State& state) {
    std::unordered_map<std::string, float> map;
    std::uint32_t n = 0;
    for (const char* key : kKeys) map[key] = next_float(n);
    for (auto _ : state)
        for (const char* key : kKeys) benchmark::DoNotOptimize(baseline_get(map, key));
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_MapGetFloat);

void BM_MapSetFloat(benchmark::State& state) {
    std::unordered_map<std::string, float> map;
    std::uint32_t n = 0;
    for (const char* key : kKeys) map[key] = next_float(n);
    for (auto _ : state)
        for (const char* key : kKeys) map[key] = next_float(n);
    benchmark::DoNotOptimize(map.find("race")->second);
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_MapSetFloat);

}  // namespace
