#pragma once
// What the scene pass draws in one frame, gathered from the world without GL: one item per
// visible mesh renderer in view, grouped into batches that each become one instanced draw.
//
// A batch is one mesh (kind, segments, shape) in one pass; colours travel with the items, so
// renderers of different materials share a batch. Opaque batches come first, solid decals among
// them (the ground's planes last, so that what stands or lies on it hides ground pixels early),
// then see-through decals (flat marks blended over the ground), then the transparent items from
// the farthest to the nearest, where neighbours of the same mesh still share a draw. Shadow casters (opaque, not flat planes
// or decals) are gathered apart, culled by the sun's box rather than the camera's view.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/fields.hpp"
#include "render/camera_view.hpp"
#include "render/mesh_library.hpp"

namespace furrow {

class World;
class MeshRenderer;

enum class DrawPass : std::uint8_t { opaque, decal, transparent };

struct BatchKey {
    DrawPass pass = DrawPass::opaque;  // first, so keys order by pass
    MeshKey mesh;

    auto operator<=>(const BatchKey&) const = default;
};

struct DrawItem {
    BatchKey key;
    glm::mat4 model{1.0f};   // unit mesh to world, the renderer's size included
    glm::mat3 normal{1.0f};  // normals to world (not unit length)
    Color color{1.0f};
    bool receive_shadows = true;
    float depth = 0.0f;  // of the bounds' centre, along the camera's view
};

struct Batch {
    BatchKey key;
    std::size_t first = 0;  // into the list's items (or casters)
    std::size_t count = 0;
};

struct DrawList {
    std::vector<DrawItem> items;  // in draw order, each batch's items together
    std::vector<Batch> batches;
    std::vector<DrawItem> casters;  // one batch per mesh
    std::vector<Batch> caster_batches;
    int culled = 0;  // visible renderers outside the view

    void clear();
};

/// Decals lie this far above their object, so they never fight the ground they mark.
inline constexpr float kDecalLift = 0.02f;
/// Wheat farther than this from the camera (metres) is drawn as the far tuft, some twenty-five
/// pixels tall at 720 lines, where its thin blades would be under a pixel wide.
inline constexpr float kFarWheatDistance = 25.0f;

/// The colour a renderer is drawn in: its own or shared material's, or its kind's own colour
/// when the material's name is defined nowhere.
Color drawn_color(const MeshRenderer& renderer);
/// The renderer's item: its key (opaque or transparent by alpha, decal by kind) and matrices.
DrawItem draw_item(const MeshRenderer& renderer, const CameraView& view);

/// Gathers every enabled renderer on an active object. `shadow` may be null (no casters).
void gather_draw_list(const World& world, const CameraView& view, const ShadowView* shadow, DrawList& out);

}  // namespace furrow
