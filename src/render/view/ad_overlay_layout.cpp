/*
 * Copies what the enabled ad networks show into a plain AdScreen and computes the rectangles it is
 * drawn in, with y growing upward. ad_screen and covering_ad walk the networks in the same order
 * and stop at the first card, so both speak of the same one. The rectangle functions keep no
 * state: equal screen and scale give equal results, which lets drawing and hit-testing agree.
 */
#include "render/view/ad_overlay_layout.hpp"

#include <algorithm>

#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// AdMob's standard banner in density-independent pixels, and reference pixels per such pixel: the
// 1280x720 reference screen stands for a phone of 853x480 of them.
constexpr float kBannerWidth = 320.0f, kBannerHeight = 50.0f;
constexpr float kReferencePerDp = 1.5f;

}  // namespace

AdScreen ad_screen(const World& world) {
    AdScreen s;
    for (const SimulatedAdNetwork* n : world.find_all<SimulatedAdNetwork>()) {
        if (!n->enabled()) continue;
        if (n->BannerVisible) s.banners.push_back({n->Title, n->BannerPlacement});
        // Only the first card found is kept, but the loop runs on because later networks may still
        // have banners.
        if (!n->Card.empty() && !s.has_card) {
            s.has_card = true;
            // Any non-empty Card other than "rewarded" counts as not rewarded.
            s.card = {n->Title, n->CardPlacement, n->Card == "rewarded", n->CardSecondsLeft,
                      SimulatedAdNetwork::kCardSeconds};
        }
    }
    return s;
}

SimulatedAdNetwork* covering_ad(const World& world) {
    for (SimulatedAdNetwork* n : world.find_all<SimulatedAdNetwork>())
        if (n->enabled() && !n->Card.empty()) return n;
    return nullptr;
}

ScreenRect ad_banner_rect(const ScreenRect& screen, float scale) {
    // Only the width gives way on a narrow screen. At 1280x720 and scale 1 the banner is 480x75
    // with its lower left corner at (400, 645).
    float w = std::min(kBannerWidth * kReferencePerDp * scale, screen.w), h = kBannerHeight * kReferencePerDp * scale;
    return {screen.x + (screen.w - w) * 0.5f, screen.y + screen.h - h, w, h};
}

AdCardRects ad_card_rects(const ScreenRect& screen, float scale) {
    AdCardRects r;
    const float margin = 20.0f * scale, gap = 16.0f * scale;
    const float top = screen.y + screen.h;
    float button = 68.0f * scale;
    r.close = {screen.x + screen.w - margin - button, top - margin - button, button, button};
    float row_h = 48.0f * scale, row_y = r.close.y + (button - row_h) * 0.5f;
    float count_w = 240.0f * scale;
    r.countdown = {r.close.x - gap - count_w, row_y, count_w, row_h};
    // Takes what the countdown leaves, clamped so that a narrow screen gives no negative width.
    r.label = {screen.x + margin, row_y, std::max(0.0f, r.countdown.x - gap - screen.x - margin), row_h};

    // The ad, centred in what the top row leaves.
    float below = r.close.y - gap - screen.y;
    float w = std::min(860.0f * scale, screen.w - 2 * margin), h = std::min(480.0f * scale, below - margin);
    r.panel = {screen.x + (screen.w - w) * 0.5f, screen.y + (below - h) * 0.5f, w, h};
    const ScreenRect& p = r.panel;
    float pad = 36.0f * scale;
    r.header = {p.x, p.y + p.h - 150.0f * scale, p.w, 150.0f * scale};
    r.title = {p.x + pad, r.header.y + 20.0f * scale, p.w - 2 * pad, 110.0f * scale};
    // Kind and message are stacked down from the header, while the progress bar is measured up
    // from the panel's bottom. At full height and scale 1 this leaves 54 units between message and
    // bar.
    r.kind = {p.x + pad, r.header.y - 24.0f * scale - 50.0f * scale, p.w - 2 * pad, 50.0f * scale};
    r.message = {p.x + pad, r.kind.y - 120.0f * scale, p.w - 2 * pad, 110.0f * scale};
    r.progress = {p.x + 2 * pad, p.y + 64.0f * scale, p.w - 4 * pad, 18.0f * scale};
    return r;
}

}  // namespace furrow
