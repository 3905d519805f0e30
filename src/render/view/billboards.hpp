#pragma once
// Live particles as camera-facing quads, gathered from every particle system on an active object
// into one vertex list (so all of them draw in one call), sorted from the farthest to the
// nearest for blending. No GL here.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/fields.hpp"
#include "render/view/camera_view.hpp"

namespace furrow {

class World;

struct BillboardVertex {
    Vec3 position{0.0f};
    glm::vec2 corner{0.0f};  // -1..1 across the quad, for its round soft edge
    Color color{1.0f};
};

struct Billboards {
    std::vector<BillboardVertex> vertices;  // four per particle
    std::vector<std::uint32_t> indices;     // six per particle
    int systems = 0;                        // systems with a particle drawn

    int particle_count() const { return static_cast<int>(vertices.size() / 4); }
    void clear();
};

/// How opaque a particle is over its life (age over lifetime, 0..1): it comes in quickly and
/// thins out toward its end, so none pops in or out.
float particle_fade(float life);

/// Every live particle in view, as quads facing the camera.
void gather_billboards(const World& world, const CameraView& view, Billboards& out);

}  // namespace furrow
