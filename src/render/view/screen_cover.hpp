#pragma once
// The screen fader's cover as the interface draws it: one colour over the whole screen, above
// the 3D scene and under every canvas (so the dialogs stay readable through a fade). GL-free.

#include <algorithm>

#include "platform/fields.hpp"
#include "platform/screen_fader.hpp"
#include "platform/world.hpp"

namespace furrow {

/// The first active, enabled fader's colour, its alpha scaled by how far the screen is covered;
/// fully clear when there is none.
inline Color screen_cover(const World& world) {
    const ScreenFader* fader = world.find_first<ScreenFader>();
    if (!fader || !fader->enabled()) return Color(0.0f);
    Color c = fader->color;
    c.a *= std::clamp(fader->alpha(), 0.0f, 1.0f);
    return c;
}

}  // namespace furrow
