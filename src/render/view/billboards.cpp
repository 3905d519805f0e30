/*
 * Turns the particles in view into blended quads in three passes: collect, sort by depth, expand
 * into vertices and indices. The collected entries point at the particles instead of copying them,
 * so the particles must stay in place until the last quad is written. The caller's Billboards is
 * emptied first, so nothing carries over between calls.
 */
#include "render/view/billboards.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/effects/particle_system.hpp"
#include "platform/world.hpp"

namespace furrow {

void Billboards::clear() {
    vertices.clear();
    indices.clear();
    systems = 0;
}

// Full opacity holds from 0.1 to 0.6 of the life; 0.05 and 0.8 both give 0.5, and either end gives
// 0.
float particle_fade(float life) {
    const float t = clamp01(life);
    return std::min(1.0f, t * 10.0f) * std::min(1.0f, (1.0f - t) * 2.5f);
}

void gather_billboards(const World& world, const CameraView& view, Billboards& out) {
    out.clear();
    const Frustum seen = frustum_of(view.view_projection);
    struct Sorted {
        const Particle* p;
        float depth;
    };
    std::vector<Sorted> drawn;
    world.each_object([&](GameObject& o) {
        for (ParticleSystem* s : o.get_components<ParticleSystem>()) {
            if (!s->enabled()) continue;
            const std::size_t before = drawn.size();
            for (const Particle& p : s->particles()) {
                // The quad's corners lie size * 0.7071 from its centre, so 0.71 just encloses
                // them.
                if (p.size <= 0.0f || !seen.sees(p.position, p.size * 0.71f)) continue;
                drawn.push_back({&p, glm::dot(p.position - view.position, view.forward)});
            }
            if (drawn.size() > before) ++out.systems;
        }
    });
    // Stable, so particles of equal depth keep their gathering order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    out.vertices.reserve(drawn.size() * 4);
    out.indices.reserve(drawn.size() * 6);
    static constexpr glm::vec2 kCorners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const Sorted& s : drawn) {
        const Particle& p = *s.p;
        Color c = p.color;
        // A lifetime of zero or less counts as fully aged, which avoids the division and makes the
        // particle invisible.
        c.a *= particle_fade(p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f);
        const float half = p.size * 0.5f;
        // Must be read before the corners are pushed, as the indices count from it.
        const auto first = static_cast<std::uint32_t>(out.vertices.size());
        for (const glm::vec2& k : kCorners)
            out.vertices.push_back({p.position + (view.right * k.x + view.up * k.y) * half, k, c});
        // Counter-clockwise as the camera sees it, like every front face.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(first + i);
    }
}

}  // namespace furrow
