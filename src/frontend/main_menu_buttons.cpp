/*
 * Answers the main menu's link buttons by passing a fixed Link to open_link, which finds the
 * address and logs a failure. The rate button also changes stored state before its link opens.
 */
#include "frontend/main_menu_buttons.hpp"

#include "core/preference_keys.hpp"
#include "frontend/links.hpp"
#include "platform/world.hpp"

namespace furrow {

void MainMenuButtons::MoreAppsButtonClick() { open_link(Link::developer_listing_a); }

// Opens the same listing as MoreAppsButtonClick, under a second registered name.
void MainMenuButtons::MoreAppsCBButtonClick() { open_link(Link::developer_listing_a); }

void MainMenuButtons::RateUsButtonClick() {
    rateUsBtn->set_active(false);
    // Stored and saved before the link opens, so the press is kept even if the player leaves for
    // the store and does not return.
    prefs().set_int(kRateUs, 1);
    prefs().save();
    open_link(Link::store_page);
}

void MainMenuButtons::PrivacyPolicyButtonClick() { open_link(Link::privacy_policy); }

void MainMenuButtons::fields(FieldVisitor& v) { v("rateUsBtn", rateUsBtn); }

void MainMenuButtons::methods(MethodTable<MainMenuButtons>& m) {
    m.add("MoreAppsButtonClick", &MainMenuButtons::MoreAppsButtonClick);
    m.add("MoreAppsCBButtonClick", &MainMenuButtons::MoreAppsCBButtonClick);
    m.add("RateUsButtonClick", &MainMenuButtons::RateUsButtonClick);
    m.add("PrivacyPolicyButtonClick", &MainMenuButtons::PrivacyPolicyButtonClick);
    m.add("FBButtonClick", &MainMenuButtons::FBButtonClick);
    m.add("TwitterButtonClick", &MainMenuButtons::TwitterButtonClick);
    m.add("GPlusButtonClick", &MainMenuButtons::GPlusButtonClick);
}

}  // namespace furrow
