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
        if (!n->Card.empty() && !s.has_card) {
            s.has_card = true;
            s.card = {n->Title, n->CardPlacement, n->Card == "rewarded", n->CardSecondsLeft};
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
    float w = std::min(kBannerWidth * kReferencePerDp * scale, screen.w), h = kBannerHeight * kReferencePerDp * scale;
    return {screen.x + (screen.w - w) * 0.5f, screen.y + screen.h - h, w, h};
}

AdCardRects ad_card_rects(const ScreenRect& screen, float scale) {
    AdCardRects r;
    float w = std::min(900.0f * scale, screen.w * 0.92f), h = std::min(520.0f * scale, screen.h * 0.9f);
    r.panel = {screen.x + (screen.w - w) * 0.5f, screen.y + (screen.h - h) * 0.5f, w, h};
    const ScreenRect& p = r.panel;
    float pad = 36.0f * scale;
    r.title = {p.x + pad, p.y + p.h - pad - 110.0f * scale, p.w - 2 * pad, 110.0f * scale};
    r.kind = {p.x + pad, r.title.y - 56.0f * scale, p.w - 2 * pad, 50.0f * scale};
    r.message = {p.x + pad, r.kind.y - 130.0f * scale, p.w - 2 * pad, 120.0f * scale};
    float bw = 260.0f * scale, bh = 84.0f * scale;
    r.close = {p.x + p.w - pad - bw, p.y + pad, bw, bh};
    r.countdown = {p.x + pad, p.y + pad, p.w - 3 * pad - bw, bh};
    return r;
}

}  // namespace furrow
