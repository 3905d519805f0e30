/*
 * Reads the ad networks' ids from a JSON file into an AdsConfig, checking the form of each one on
 * the way. A table ties each section and key to the member it fills, its check and the wording for
 * errors, and the loader walks that table in order. The first problem ends the load with a message
 * and no config, so a caller gets a complete config or none.
 */
#include "ads/ads_config.hpp"

#include <cctype>
#include <functional>

#include "platform/scene_builder.hpp"

namespace furrow {
namespace {

// True for an empty string, so a caller that needs some text must check for that itself.
bool all_of(const std::string& s, const std::function<bool(char)>& ok) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

// Looks only at the given range: text after it is not examined, so callers that want an exact
// length compare the size as well.
bool digits(const std::string& s, std::size_t from, std::size_t count) {
    // Must come first, as it keeps the indexing below inside the string.
    if (s.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// "ca-app-pub-" + 16 digits + `separator` + 10 digits: AdMob's published form of app ids ('~')
// and ad unit ids ('/').
bool admob_id(const std::string& s, char separator) {
    // The prefix fills positions 0 to 10, the first digits 11 to 26, the separator 27 and the last
    // digits 28 to 37, which makes 38. The size test leaves no room for trailing text.
    return s.size() == 38 && s.rfind("ca-app-pub-", 0) == 0 && digits(s, 11, 16) && s[27] == separator &&
           digits(s, 28, 10);
}

bool placement_name(const std::string& s) {
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    return !s.empty() && all_of(s, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// One row of the table. The member pointer lets a single loop fill different members, and `form`
// is placed inside error messages, so it must read on after "is not".
struct Field {
    const char* section;
    const char* key;
    std::string AdsConfig::*value;
    std::function<bool(const std::string&)> valid;  // empty: any text
    const char* form;
};

// Each row is a required key, and row order decides which of several problems is reported. To add
// a setting, add its member to AdsConfig and a row here.
const Field kFields[] = {
    {"admob", "app_id", &AdsConfig::admob_app_id, [](const std::string& s) { return admob_id(s, '~'); },
     "an AdMob app id, ca-app-pub-NNNNNNNNNNNNNNNN~NNNNNNNNNN"},
    {"admob", "interstitial_unit_1", &AdsConfig::admob_interstitial_unit_1,
     [](const std::string& s) { return admob_id(s, '/'); },
     "an AdMob ad unit id, ca-app-pub-NNNNNNNNNNNNNNNN/NNNNNNNNNN"},
    {"admob", "interstitial_unit_2", &AdsConfig::admob_interstitial_unit_2,
     [](const std::string& s) { return admob_id(s, '/'); },
     "an AdMob ad unit id, ca-app-pub-NNNNNNNNNNNNNNNN/NNNNNNNNNN"},
    {"admob", "banner_unit", &AdsConfig::admob_banner_unit, [](const std::string& s) { return admob_id(s, '/'); },
     "an AdMob ad unit id, ca-app-pub-NNNNNNNNNNNNNNNN/NNNNNNNNNN"},
    {"applovin", "sdk_key", &AdsConfig::applovin_sdk_key,
     [](const std::string& s) {
         return s.size() == 86 &&
                all_of(s, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
     },
     "86 letters, digits, hyphens or underscores"},
    {"ironsource", "app_key", &AdsConfig::iron_source_app_key,
     [](const std::string& s) {
         // Upper case is refused: "1a2b3c4d" passes, "1A2B3C4D" does not.
         return s.size() == 8 &&
                all_of(s, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
     },
     "8 lower-case hexadecimal digits"},
    {"vanta_ads", "game_id", &AdsConfig::vanta_game_id,
     [](const std::string& s) { return s.size() == 7 && digits(s, 0, 7); }, "7 decimal digits"},
    {"vanta_ads", "interstitial_placement", &AdsConfig::vanta_interstitial_placement, placement_name,
     "a placement name (letters, digits, underscores)"},
    {"vanta_ads", "second_interstitial_placement", &AdsConfig::vanta_second_interstitial_placement, placement_name,
     "a placement name (letters, digits, underscores)"},
    {"vanta_ads", "rewarded_placement", &AdsConfig::vanta_rewarded_placement, placement_name,
     "a placement name (letters, digits, underscores)"},
    {"vanta_ads", "banner_placement", &AdsConfig::vanta_banner_placement, placement_name,
     "a placement name (letters, digits, underscores)"},
    {"game_ids", "admob_banner_id", &AdsConfig::game_ids_admob_banner,
     [](const std::string& s) { return admob_id(s, '/'); },
     "an AdMob ad unit id, ca-app-pub-NNNNNNNNNNNNNNNN/NNNNNNNNNN"},
    {"game_ids", "admob_interstitial_id", &AdsConfig::game_ids_admob_interstitial,
     [](const std::string& s) { return admob_id(s, '/'); },
     "an AdMob ad unit id, ca-app-pub-NNNNNNNNNNNNNNNN/NNNNNNNNNN"},
    {"game_ids", "vanta_id", &AdsConfig::game_ids_vanta_id,
     [](const std::string& s) { return s.size() == 7 && digits(s, 0, 7); }, "7 decimal digits"},
    {"game_ids", "rate_us_url", &AdsConfig::game_ids_rate_us_url, {}, "text"},
};

}  // namespace

// Only joins the path; whether the file exists shows when it is loaded.
std::filesystem::path ads_config_file(const std::filesystem::path& asset_dir) {
    return asset_dir / "config" / "ads.json";
}

std::optional<AdsConfig> load_ads_config(const std::filesystem::path& file, std::string& error) {
    Json j;
    if (!parse_json_file(file, j, error)) return std::nullopt;
    const std::string where = file.string() + ": ";
    if (!j.is_object()) {
        error = where + "expected an object of sections (admob, applovin, ironsource, vanta_ads, game_ids)";
        return std::nullopt;
    }
    AdsConfig c;
    for (const Field& f : kFields) {
        std::string name = std::string(f.section) + "." + f.key;
        auto section = j.find(f.section);
        // Tested again for each row, so a missing section is reported by the first row that names
        // it.
        if (section == j.end() || !section->is_object()) {
            error = where + f.section + ": missing (an object)";
            return std::nullopt;
        }
        auto value = section->find(f.key);
        if (value == section->end() || !value->is_string()) {
            // A missing key gives, for example, "vanta_ads.game_id: missing (7 decimal digits)"
            // after the file name.
            error = where + name + (value == section->end() ? ": missing (" : ": expected text (") + f.form + ")";
            return std::nullopt;
        }
        std::string text = value->get<std::string>();
        // An empty std::function tests false and would throw if called, so it has to be tested
        // before the call.
        if (f.valid && !f.valid(text)) {
            error = where + name + ": \"" + text + "\" is not " + f.form;
            return std::nullopt;
        }
        // Reads as c.*(f.value). The text is moved only here, after the error message above can no
        // longer need it.
        c.*f.value = std::move(text);
    }
    // Indexing with [] is fine at this point because the loop has already shown that vanta_ads is
    // an object.
    auto test_mode = j["vanta_ads"].find("test_mode");
    // Unlike the table's keys this one may be left out, and the member then keeps the value
    // AdsConfig starts with.
    if (test_mode != j["vanta_ads"].end()) {
        if (!test_mode->is_boolean()) {
            error = where + "vanta_ads.test_mode: expected true or false";
            return std::nullopt;
        }
        c.vanta_test_mode = test_mode->get<bool>();
    }
    return c;
}

}  // namespace furrow
