// The keys made from a garage vehicle's name.

#include <gtest/gtest.h>

#include "core/preference_keys.hpp"

namespace furrow {
namespace {

TEST(PreferenceKeys, VehicleKeysAreTheNameWithThePriceWordOrTheIndex) {
    EXPECT_EQ(cost_key("AutoMobile3"), "CostAutoMobile3");
    EXPECT_EQ(owned_key("AutoMobile3", 3), "AutoMobile33");
    EXPECT_EQ(owned_key("AutoMobile1", 12), "AutoMobile112");
    // The first vehicle's ownership flag is written under its fixed name.
    EXPECT_EQ(owned_key("AutoMobile0", 0), kAutoMobile00);
}

}  // namespace
}  // namespace furrow
