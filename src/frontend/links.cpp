/*
 * Turns a Link into an address from the JSON configuration and opens it. link_address reads the
 * file afresh on each call, picks the entry by the enumerator's position and reports a problem as
 * an empty result with `error` filled in. open_link logs that text, or hands the address to the
 * world's link opener.
 */
#include "frontend/links.hpp"

#include <array>
#include <cctype>

#include "platform/log.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Indexed by the numeric value of Link, so the order must match the enumerators: store_page is 0
// and google_plus is 6. A new enumerator needs its key at the same position.
constexpr std::array<const char*, 7> kKeys = {"package_id", "developer_listing_a", "developer_listing_b",
                                              "privacy_policy", "facebook", "twitter", "google_plus"};

// A store package id: dot-separated names of letters, digits and underscores, each starting
// with a letter ("com.furrowgames.farming").
bool package_id_valid(const std::string& id) {
    // True while the next character must begin a part. It is what refuses a leading dot, two dots
    // in a row and a part that begins with a digit.
    bool at_start = true;
    int parts = 1;
    for (char c : id) {
        if (c == '.') {
            if (at_start) return false;
            at_start = true;
            ++parts;
        } else if (at_start ? std::isalpha(static_cast<unsigned char>(c))
                            : (std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            at_start = false;
        } else {
            return false;
        }
    }
    // An empty id or one ending in a dot leaves `at_start` true and is refused. "com" ends with
    // one part and is refused too, while "com.farm" has two and passes.
    return !at_start && parts >= 2;
}

}  // namespace

std::string link_address(Link link, std::string& error) {
    std::filesystem::path file = World::current().asset_dir() / "config" / "links.json";
    Json config;
    if (!parse_json_file(file, config, error)) return {};
    if (!config.is_object()) {
        error = file.string() + ": the link configuration is not an object";
        return {};
    }
    const char* key = kKeys[static_cast<std::size_t>(link)];
    auto it = config.find(key);
    if (it == config.end() || !it->is_string()) {
        error = file.string() + ": \"" + key + "\" is missing or not a string";
        return {};
    }
    std::string value = it->get<std::string>();
    if (link != Link::store_page) return value;
    if (!package_id_valid(value)) {
        error = file.string() + ": \"package_id\" is not a package id: \"" + value + "\"";
        return {};
    }
    return "market://details?id=" + value;
}

void open_link(Link link) {
    std::string error;
    std::string address = link_address(link, error);
    if (address.empty()) {
        log_error("cannot open link: " + error);
        return;
    }
    World::current().links().open(address);
}

}  // namespace furrow
