// What the simulated ad networks put on screen: visible banners and the covering card, and the
// rectangles the renderer draws and the desktop loop hit-tests, at several window sizes.

#include <gtest/gtest.h>

#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/world.hpp"
#include "render/view/ad_overlay_layout.hpp"

namespace furrow {
namespace {

// Allows half a unit of slack on each side, so float rounding in a layout does not fail a test: an
// inner left edge at -0.4 still counts as inside an outer one at 0, one at -0.6 does not.
bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

TEST(AdOverlay, ListsTheVisibleBannersAndTheFirstCard) {
    World world;
    // The pointer stays valid because the component lives on an object the world holds. The title
    // is what the banner and card entries are expected to report as their network.
    auto network = [&](const char* name) {
        auto* n = world.create(name)->add_component<SimulatedAdNetwork>();
        n->Title = name;
        return n;
    };
    SimulatedAdNetwork* admob = network("AdMob");
    SimulatedAdNetwork* vanta = network("Vanta Ads");
    // Networks that merely exist put nothing on screen; the checks below depend on the show calls
    // alone.
    EXPECT_TRUE(ad_screen(world).banners.empty());
    EXPECT_EQ(covering_ad(world), nullptr);

    admob->show_banner("unit");
    vanta->initialize(true);
    vanta->show_rewarded("rewardedVideo", [](const std::string&) {});
    AdScreen s = ad_screen(world);
    ASSERT_EQ(s.banners.size(), 1u);
    EXPECT_EQ(s.banners[0].network, "AdMob");
    ASSERT_TRUE(s.has_card);
    EXPECT_TRUE(s.card.rewarded);
    EXPECT_EQ(s.card.network, "Vanta Ads");
    EXPECT_FLOAT_EQ(s.card.seconds_left, SimulatedAdNetwork::kCardSeconds);
    EXPECT_EQ(covering_ad(world), vanta);

    vanta->CloseAd();
    admob->hide_banner();
    // Asked again because s was filled before the card was closed and the banner hidden.
    s = ad_screen(world);
    EXPECT_FALSE(s.has_card);
    EXPECT_TRUE(s.banners.empty());
}

class AdOverlaySizes : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(AdOverlaySizes, TheBannerSitsTopCentreAndTheCardFitsTheWindow) {
    auto [w, h] = GetParam();
    ScreenRect screen{0, 0, w, h};
    float scale = reference_scale(w, h);
    ScreenRect banner = ad_banner_rect(screen, scale);
    // Rectangles have their origin at the bottom left with y growing upward, so the top edge is y
    // + h. In a 1280 by 720 window the banner's top must come to 720.
    EXPECT_NEAR(banner.y + banner.h, h, 0.5f) << "at the top";
    EXPECT_NEAR(banner.x + banner.w * 0.5f, w * 0.5f, 0.5f) << "centred";
    EXPECT_NEAR(banner.w / banner.h, 320.0f / 50.0f, 0.01f) << "AdMob's standard shape";
    AdCardRects card = ad_card_rects(screen, scale);
    EXPECT_TRUE(inside(card.panel, screen));
    for (const ScreenRect& r : {card.header, card.title, card.kind, card.message, card.progress})
        EXPECT_TRUE(inside(r, card.panel));
    // With y upward, a line lies below another when its top is under the other's bottom edge. The
    // half unit lets neighbours touch.
    EXPECT_LT(card.kind.y + card.kind.h, card.header.y + 0.5f) << "the ad's lines do not overlap";
    EXPECT_LT(card.message.y + card.message.h, card.kind.y + 0.5f);
    EXPECT_LT(card.progress.y + card.progress.h, card.message.y + 0.5f);
    // The top row sits above the ad, left to right: who serves it, the countdown, close.
    for (const ScreenRect& r : {card.label, card.countdown, card.close}) {
        // Checked against the window and not the panel, since this row lies outside the panel,
        // above its top edge.
        EXPECT_TRUE(inside(r, screen));
        EXPECT_GT(r.y, card.panel.y + card.panel.h);
    }
    EXPECT_LE(card.label.x + card.label.w, card.countdown.x + 0.5f);
    EXPECT_LE(card.countdown.x + card.countdown.w, card.close.x + 0.5f);
    // The margin grows with the window: at a scale of 1 a window 1280 wide would have the button
    // end at 1260.
    EXPECT_NEAR(card.close.x + card.close.w, w - 20.0f * scale, 0.5f) << "in the top-right corner";
    EXPECT_GE(card.close.h, 40.0f * scale) << "a close button a finger can hit";
}

// Two windows of the same 16:9 shape at different scales, one much wider and one squarer, so both
// the scaling and the fit to the shape are tried.
INSTANTIATE_TEST_SUITE_P(Windows, AdOverlaySizes,
                         ::testing::Values(std::pair{1280.0f, 720.0f}, std::pair{2400.0f, 1080.0f},
                                           std::pair{800.0f, 600.0f}, std::pair{640.0f, 360.0f}));

}  // namespace
}  // namespace furrow
