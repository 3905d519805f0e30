#pragma once
// Draws a minimap widget into the interface batch: a translucent disc with a rim and a north tick,
// the shown markers as coloured dots with a pulsing halo (those beyond the map's radius on the
// rim, pointing the way), and the player's arrow in the middle.

#include "platform/ui/minimap.hpp"
#include "render/ui_batch.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {

/// Draws `map` over the widget's rectangle (in the frame the batch's transform is set to), at
/// `scale` window pixels per reference pixel. `white` is a plain white picture's texture rectangle.
void draw_minimap(UiBatch& batch, const UvRect& white, const LaidOutWidget& widget, const Minimap& map, float scale);

}  // namespace furrow
