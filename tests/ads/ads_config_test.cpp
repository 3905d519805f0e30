// The ad configuration file: the game's own reads, and every kind of fault names the file and
// the place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "ads/ads_config.hpp"

namespace furrow {
namespace {

// Mostly checks lengths, so an id may be replaced by another of the same form without touching
// this test.
TEST(AdsConfig, TheGamesFileReadsAndHoldsEveryIdInItsForm) {
    std::string error;
    auto c = load_ads_config(ads_config_file(FURROW_ASSET_DIR), error);
    // Stops the test here on a failed load, since every line below dereferences c.
    ASSERT_TRUE(c) << error;
    // "ca-app-pub-" is 11 characters, then 16 digits, a separator and 10 digits: 11 + 16 + 1 + 10
    // = 38.
    EXPECT_EQ(c->admob_banner_unit.size(), 38u);
    EXPECT_EQ(c->admob_app_id.size(), 38u);
    // Both interstitial slots share one unit in the game's file; giving the second its own means
    // changing this line.
    EXPECT_EQ(c->admob_interstitial_unit_2, c->admob_interstitial_unit_1);
    EXPECT_EQ(c->applovin_sdk_key.size(), 86u);
    EXPECT_EQ(c->iron_source_app_key.size(), 8u);
    EXPECT_EQ(c->vanta_game_id.size(), 7u);
    EXPECT_EQ(c->vanta_interstitial_placement.size(), 5u);
    EXPECT_EQ(c->vanta_second_interstitial_placement.size(), 25u);
    EXPECT_EQ(c->vanta_rewarded_placement.size(), 13u);
    EXPECT_EQ(c->vanta_banner_placement.size(), 15u);
    EXPECT_NE(c->game_ids_admob_banner, c->admob_banner_unit);
    EXPECT_EQ(c->game_ids_rate_us_url, "");
}

// One way to break a good configuration: spoil edits the parsed JSON in place, and says is a
// fragment the error must contain. name becomes part of both the file name and the test name, so
// it must be unique and hold only letters, digits and underscores.
struct Fault {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    const char* says;
};

class AdsConfigFaults : public ::testing::TestWithParam<Fault> {
protected:
    // One file per case: ctest runs the cases side by side.
    std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (std::string("ads_config_") + GetParam().name + ".json");
    ~AdsConfigFaults() override { std::filesystem::remove(file); }
};

TEST_P(AdsConfigFaults, AreOneMessageNamingTheFileAndThePlace) {
    // Each case starts from the game's own file, so the spoiled entry is the only fault in it as
    // long as that file loads without error.
    std::ifstream in(ads_config_file(FURROW_ASSET_DIR));
    nlohmann::json j = nlohmann::json::parse(in);
    GetParam().spoil(j);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the load below reads it.
    std::ofstream(file) << j.dump(2);
    std::string error;
    EXPECT_FALSE(load_ads_config(file, error));
    // rfind from position 0 can match only at the start, so this is a prefix test. No line number
    // follows the path here, because the JSON itself is well formed.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Where says is just a key path, the case pins which entry is blamed and leaves the rest of the
// wording free.
INSTANTIATE_TEST_SUITE_P(
    Config, AdsConfigFaults,
    ::testing::Values(
        Fault{"section_missing", [](nlohmann::json& j) { j.erase("ironsource"); }, "ironsource: missing"},
        Fault{"key_missing", [](nlohmann::json& j) { j["admob"].erase("banner_unit"); }, "admob.banner_unit: missing"},
        Fault{"not_text", [](nlohmann::json& j) { j["vanta_ads"]["game_id"] = 1234567; },
              "vanta_ads.game_id: expected text"},
        Fault{"unit_id_form", [](nlohmann::json& j) { j["admob"]["interstitial_unit_1"] = "ca-app-pub-123/456"; },
              "admob.interstitial_unit_1: \"ca-app-pub-123/456\" is not an AdMob ad unit id"},
        Fault{"app_id_is_a_unit",
              [](nlohmann::json& j) { j["admob"]["app_id"] = "ca-app-pub-0000000000000000/0000000000"; },
              "admob.app_id"},
        Fault{"key_length", [](nlohmann::json& j) { j["applovin"]["sdk_key"] = "short"; }, "applovin.sdk_key"},
        Fault{"hex_case", [](nlohmann::json& j) { j["ironsource"]["app_key"] = "ABCDEF12"; }, "ironsource.app_key"},
        Fault{"placement_space", [](nlohmann::json& j) { j["vanta_ads"]["banner_placement"] = "my banner"; },
              "vanta_ads.banner_placement"},
        Fault{"test_mode", [](nlohmann::json& j) { j["vanta_ads"]["test_mode"] = "yes"; }, "vanta_ads.test_mode"},
        Fault{"not_an_object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsConfig, ASyntaxErrorSaysLineAndColumn) {
    auto file = std::filesystem::path(::testing::TempDir()) / "ads_config_syntax.json";
    // The stray comma after the brace puts the error on the second line, hence the ":2:" expected
    // after the path; the column's value is not checked.
    std::ofstream(file) << "{\n  \"admob\": {,\n}";
    std::string error;
    EXPECT_FALSE(load_ads_config(file, error));
    EXPECT_EQ(error.rfind(file.string() + ":2:", 0), 0u) << error;
    std::filesystem::remove(file);
}

TEST(AdsConfig, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(load_ads_config("/nonexistent/config/ads.json", error));
    EXPECT_EQ(error, "/nonexistent/config/ads.json: cannot be read");
}

}  // namespace
}  // namespace furrow
