#pragma once
// The menus' links, whose addresses are configuration (assets/config/links.json): the game's store
// page, made from its package id, two developer listings, the privacy policy and three social
// sites. Each opens through the engine's link opener; a missing or malformed file, or an address
// the opener refuses, is a logged error naming the file and the entry, and opens nothing.

#include <string>

namespace furrow {

enum class Link { store_page, developer_listing_a, developer_listing_b, privacy_policy, facebook, twitter, google_plus };

/// The address of a link as configured, or "" with `error` set.
std::string link_address(Link link, std::string& error);
/// Opens a link; a problem is a logged error.
void open_link(Link link);

}  // namespace furrow
