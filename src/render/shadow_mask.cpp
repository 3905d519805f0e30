/*
 * Marks the cells of a grid over the shadow map that casters may reach, then answers whether a
 * point falls in one. Each caster fills a square of cells around its projected centre, so the
 * answer errs towards marked. mark_shadow_casters() has to fill the mask first; a mask of size 0
 * answers false everywhere.
 */
#include "render/shadow_mask.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

bool ShadowMask::marked(float s, float t) const {
    // With 64 cells, 0.5 falls in cell 32, while 1.0 would index cell 64, one past the last.
    if (size <= 0 || s < 0.0f || t < 0.0f || s >= 1.0f || t >= 1.0f) return false;
    const int i = static_cast<int>(s * static_cast<float>(size)), j = static_cast<int>(t * static_cast<float>(size));
    return cells[static_cast<std::size_t>(j * size + i)] != 0;
}

void mark_shadow_casters(const ShadowView& shadow, const std::vector<DrawItem>& casters, int size, ShadowMask& out) {
    out.size = std::max(size, 1);
    out.cells.assign(static_cast<std::size_t>(out.size * out.size), 0);
    const float n = static_cast<float>(out.size);
    // The orthographic map spans two radii of the world across.
    const float per_metre = 1.0f / (2.0f * shadow.radius);
    for (const DrawItem& c : casters) {
        const glm::vec4 at = shadow.texture_matrix * glm::vec4(c.centre, 1.0f);
        const float r = c.radius * per_metre;
        // With a view radius of 40, a caster of radius 2 centred at 0.5 on a 64-cell map covers
        // cells 30 to 33, widened to 29 to 34. One wholly off the map ends up with an empty range.
        const int i0 = std::max(0, static_cast<int>(std::floor((at.x - r) * n)) - 1);
        const int i1 = std::min(out.size - 1, static_cast<int>(std::floor((at.x + r) * n)) + 1);
        const int j0 = std::max(0, static_cast<int>(std::floor((at.y - r) * n)) - 1);
        const int j1 = std::min(out.size - 1, static_cast<int>(std::floor((at.y + r) * n)) + 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) out.cells[static_cast<std::size_t>(j * out.size + i)] = 255;
    }
}

}  // namespace furrow
