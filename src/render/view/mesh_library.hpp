#pragma once
// The renderer's procedural low-poly meshes, built on the CPU (no GL): positions, normals and a
// per-vertex tint. Each mesh is built once at a unit size and drawn scaled to its renderer's
// `size`, so every renderer of a kind shares one mesh and can be drawn in one instanced batch.
//
// Unit sizes: every kind fills the box [-0.5, 0.5] in x and z. In y, "plane" and "decal" are
// flat at 0; "wheat", "tree", "fence", "cart" and "horse" stand on 0 and reach 1 (origin at
// the foot); the others are centred on the origin. Round kinds ("cylinder", "cone", "wheel",
// "rear_wheel", "front_wheel", "exhaust") have their axis along y. A "capsule" keeps round ends
// whatever its height.
//
// Triangles are counter-clockwise seen from outside in the engine's left-handed frame (which is
// what the renderer's camera makes front faces), and every vertex normal points outward.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/fields.hpp"
#include "platform/math.hpp"

namespace furrow {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// rgb scales the drawn colour; a (0..255) is how much of the material's colour the vertex
    /// takes: all of it for parts in the material's colour, none for parts with a colour of their
    /// own (tyres, bark, glass).
    glm::u8vec4 tint{255, 255, 255, 255};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
    Vec3 bounds_min{0.0f}, bounds_max{0.0f};

    std::size_t triangle_count() const { return indices.size() / 3; }
};

/// What tells built meshes apart: renderers of equal keys share one mesh.
struct MeshKey {
    std::string_view kind = "box";  // one of mesh_kinds(), so it never dangles
    int segments = 0;  // sides of round kinds, rows of a decal, a plane's grid cells across x; else 0
    int shape = 0;     // a capsule's height over its diameter in twentieths, a plane's cells along z,
                       // the far look of wheat and trees; else 0

    auto operator<=>(const MeshKey&) const = default;
};

/// The shape of a "wheat" key drawn far from the camera: a cheaper tuft of the same size.
inline constexpr int kFarWheat = 1;
/// The shape of a "tree" key drawn far from the camera: a crown of fewer, coarser balls.
inline constexpr int kFarTree = 1;

/// A plane is a grid of at most this many cells a side, each some this many metres across at
/// most where the plane is smaller than the whole grid: light and haze are worked out at the
/// cells' corners, and a small plane needs few.
inline constexpr int kMostPlaneCells = 12;
inline constexpr float kPlaneCellMetres = 10.0f;

/// Round kinds and decals have at least this many and at most this many segments.
inline constexpr int kMinSegments = 3;
inline constexpr int kMaxSegments = 48;

/// The key a renderer of that kind, size and segments draws with. A kind the renderer does not
/// build draws as a box; a plane's grid follows its size.
MeshKey mesh_key(std::string_view kind, const Vec3& size, int segments);
/// The mesh of a key, at its unit size.
MeshData build_mesh(const MeshKey& key);
/// The scale that takes the key's unit mesh to a renderer's `size`.
Vec3 mesh_scale(const MeshKey& key, const Vec3& size);
/// The box the key's unit mesh fills (before mesh_scale), known without building it.
void unit_bounds(const MeshKey& key, Vec3& lo, Vec3& hi);
/// The colour a kind is drawn in when its renderer's material is not defined anywhere.
Color default_color(std::string_view kind);
/// Flat marks on the ground, drawn just above what they lie on and casting no shadow.
bool is_decal_kind(std::string_view kind);

}  // namespace furrow
