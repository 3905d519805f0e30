#pragma once
// The ad configuration: every network id, key and placement name of the game, read from one file
// (assets/config/ads.json) so that none is written in code. They belong to the operator's own
// network accounts; the file checks their form.

#include <filesystem>
#include <optional>
#include <string>

namespace furrow {

struct AdsConfig {
    // AdMob.
    std::string admob_app_id;
    std::string admob_interstitial_unit_1;
    std::string admob_interstitial_unit_2;
    std::string admob_banner_unit;
    // AppLovin and IronSource.
    std::string applovin_sdk_key;
    std::string iron_source_app_key;
    // Vanta Ads.
    std::string vanta_game_id;
    bool vanta_test_mode = false;
    std::string vanta_interstitial_placement;
    std::string vanta_second_interstitial_placement;
    std::string vanta_rewarded_placement;
    std::string vanta_banner_placement;
    // The second set of identifiers (GameIds).
    std::string game_ids_admob_banner;
    std::string game_ids_admob_interstitial;
    std::string game_ids_vanta_id;
    std::string game_ids_rate_us_url;
};

/// The configuration file of a build whose assets are in `asset_dir`.
std::filesystem::path ads_config_file(const std::filesystem::path& asset_dir);

/// Reads and checks the file; on failure nothing, and `error` names the file and what is wrong
/// ("FILE:LINE:COLUMN: ..." for a syntax error, "FILE: admob.banner_unit: ..." for a value).
std::optional<AdsConfig> load_ads_config(const std::filesystem::path& file, std::string& error);

}  // namespace furrow
