#pragma once
// Where on the shadow map any caster can land, as a coarse grid of cells over the map. A pixel
// whose point on the map falls in an empty cell is lit for certain and skips the shadow lookup:
// under a software renderer that lookup is most of a lit pixel's cost, and most of the ground has
// nothing between it and the sun. GL-free.

#include <cstdint>
#include <vector>

#include "render/camera_view.hpp"
#include "render/draw_list.hpp"

namespace furrow {

struct ShadowMask {
    int size = 0;                     // cells along each side of the map
    std::vector<std::uint8_t> cells;  // size x size, rows from the map's t = 0; 255 where a caster may land

    /// The cell holding a point of the map (0..1 each way); false outside the map.
    bool marked(float s, float t) const;
};

/// Clears `out` to `size` x `size` cells and marks every cell that a caster's bounding sphere
/// covers in the sun's view, and one more cell round it for the lookup's soft edge and the small
/// lift receivers look up from. Conservative: a cell left empty has no caster over it.
void mark_shadow_casters(const ShadowView& shadow, const std::vector<DrawItem>& casters, int size, ShadowMask& out);

}  // namespace furrow
