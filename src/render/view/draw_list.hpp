#pragma once
// What the scene pass draws in one frame, gathered from the world without GL: one item per
// visible mesh renderer in view, grouped into batches that each become one instanced draw.
//
// A batch is one mesh (kind, segments, shape) in one pass; colours travel with the items, so
// renderers of different materials share a batch. Opaque batches come first, solid decals among
// them (the ground's planes last, so that what stands or lies on it hides ground pixels early),
// then see-through decals (flat marks blended over the ground), then the transparent items from
// the farthest to the nearest, where neighbours of the same mesh still share a draw. Shadow casters (opaque, not flat planes
// or decals) are gathered apart, culled by the sun's box rather than the camera's view. Items no
// caster's shadow can reach are keyed apart, so that they are drawn without the shadow lookup.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/fields.hpp"
#include "render/view/camera_view.hpp"
#include "render/view/mesh_library.hpp"

namespace furrow {

class World;
class MeshRenderer;

enum class DrawPass : std::uint8_t { opaque, decal, transparent };

struct BatchKey {
    DrawPass pass = DrawPass::opaque;  // first, so keys order by pass
    /// Whether a shadow can fall on it: only then is it drawn with the shadow-map lookup.
    bool shadowed = false;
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

/// A rectangle in shadow-map coordinates (0..1 across the map).
struct LightRect {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};
/// Where the item's box lands across the shadow map whose world-to-map matrix is given.
LightRect light_rect(const DrawItem& item, const glm::mat4& texture_matrix);

/// Which parts of the shadow map something may be drawn into: a coarse grid over the map,
/// marked under each caster's rectangle. A receiver whose rectangle touches no marked cell
/// looks up only "nothing in the way", so it can be drawn without the lookup and look the same.
class ShadowCoverage {
public:
    static constexpr int kCells = 128;

    void clear();
    /// Marks the cells under `r`, widened by `margin` (map units) on each side.
    void add(const LightRect& r, float margin);
    /// True when `r` touches a marked cell; the map's outside is never marked.
    bool touches(const LightRect& r) const;

private:
    std::vector<std::uint8_t> cells_ = std::vector<std::uint8_t>(kCells * kCells, 0);
};

/// A rectangle of screen cells, both ends included: x from the left, y from the bottom.
struct CellRect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    bool empty() const { return x1 < x0 || y1 < y0; }
    bool operator==(const CellRect&) const = default;
};

/// The screen cut into cells, each marked where a shadow may fall. What the lookup would find
/// lit everywhere is drawn without it: a big receiver (the ground) is drawn once per rectangle
/// of like cells, each under a scissor, with the shadowed program only where it is marked.
class ShadowReach {
public:
    static constexpr int kColumns = 32, kRows = 18;  // 40-pixel cells at 1280x720

    void clear();
    void mark(const CellRect& r);
    bool marked(int x, int y) const;
    bool any(const CellRect& r) const;
    /// `area` cut into rectangles of cells all marked or all not, with the flag: in each row
    /// the marked span from its first marked cell to its last and the unmarked ones either side,
    /// a span taking in the same span of the rows below it.
    void split(const CellRect& area, std::vector<std::pair<CellRect, bool>>& out) const;

private:
    std::array<bool, kColumns * kRows> cells_{};
};

/// The cells the convex hull of `points` (at most 16) covers on screen, cut at the near plane.
CellRect screen_cells(const Vec3* points, int count, const CameraView& view);
/// The cells an item covers on screen.
CellRect item_cells(const DrawItem& item, const CameraView& view);
/// The cells where a caster's shadow may fall on anything above `floor_y`: the caster's box
/// swept away from the sun down to that height. All of the screen when the sun is too low.
CellRect shadow_cells(const DrawItem& caster, const CameraView& view, const Vec3& to_sun, float floor_y);

struct DrawList {
    std::vector<DrawItem> items;  // in draw order, each batch's items together
    std::vector<Batch> batches;
    std::vector<DrawItem> casters;  // one batch per mesh
    std::vector<Batch> caster_batches;
    int culled = 0;  // visible renderers outside the view
    ShadowCoverage coverage;  // where this frame's casters lie on the shadow map
    ShadowReach reach;        // where on screen their shadows may fall

    void clear();
};

/// Decals lie this far above their object, so they never fight the ground they mark.
inline constexpr float kDecalLift = 0.02f;
/// Wheat farther than this from the camera (metres) is drawn as the far tuft, some twenty-five
/// pixels tall at 720 lines, where its thin blades would be under a pixel wide.
inline constexpr float kFarWheatDistance = 25.0f;
/// Trees and spheres (bushes, crowns) farther than this are drawn with fewer facets (the far
/// tree, far_sphere_segments()): a facet there is a few pixels across, and the software renderer
/// pays for every triangle, seen or not.
inline constexpr float kFarDetailDistance = 35.0f;
/// A far sphere's segments: about half, a multiple of four (so that it still reaches its box at
/// the poles and round the equator), at least eight.
int far_sphere_segments(int segments);

/// The colour a renderer is drawn in: its own or shared material's, or its kind's own colour
/// when the material's name is defined nowhere.
Color drawn_color(const MeshRenderer& renderer);
/// The renderer's item: its key (opaque or transparent by alpha, decal by kind) and matrices.
DrawItem draw_item(const MeshRenderer& renderer, const CameraView& view);

/// Gathers every enabled renderer on an active object. `shadow` may be null (no casters, and
/// nothing is drawn shadowed); else a receiver is shadowed where a caster's rectangle on the
/// map touches its own and a caster's shadow may fall on screen where it is.
void gather_draw_list(const World& world, const CameraView& view, const ShadowView* shadow, DrawList& out);

}  // namespace furrow
