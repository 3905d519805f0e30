#pragma once
// What the simulated ad networks put on screen, and where: the banners at the top centre and the
// card of a served interstitial or rewarded video over everything. GL-free, so that the desktop
// loop hit-tests the card's close button on the same rectangles the renderer draws.

#include <string>
#include <vector>

#include "render/view/ui_layout.hpp"

namespace furrow {

class World;
class SimulatedAdNetwork;

struct AdBannerView {
    std::string network;  // as the player sees it
    std::string placement;
};

struct AdCardView {
    std::string network;
    std::string placement;
    bool rewarded = false;
    float seconds_left = 0.0f;
    float seconds = 0.0f;  // how long the card plays in all
};

/// What the ad networks show now: every visible banner, and the card covering the screen if any.
struct AdScreen {
    std::vector<AdBannerView> banners;
    bool has_card = false;
    AdCardView card;
};

AdScreen ad_screen(const World& world);
/// The network whose card covers the screen (the game stands still under it), or null.
SimulatedAdNetwork* covering_ad(const World& world);

/// A banner of AdMob's standard 320x50 size (density-independent pixels, 1.5 reference pixels
/// each), at the top centre.
ScreenRect ad_banner_rect(const ScreenRect& screen, float scale);

/// A served ad covers the whole screen: a row along the top (who serves it on the left; the
/// countdown and the round close button on the right) and the ad itself centred below it.
struct AdCardRects {
    ScreenRect label, countdown, close;
    ScreenRect panel;   // the ad
    ScreenRect header;  // its coloured band, with the network's name (title) in it
    ScreenRect title, kind, message;
    ScreenRect progress;  // how much of the ad has played
};
AdCardRects ad_card_rects(const ScreenRect& screen, float scale);

}  // namespace furrow
