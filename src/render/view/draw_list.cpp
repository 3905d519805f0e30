#include "render/view/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/render_model/mesh_renderer.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

glm::mat3 cofactor(const glm::mat3& m) {
    glm::mat3 c(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    return glm::dot(m[0], c[0]) < 0.0f ? -c : c;
}

struct Bounds {
    Vec3 centre;
    float radius;
};

// A sphere round the item's unit box, in world space.
Bounds world_bounds(const DrawItem& item) {
    Vec3 lo, hi;
    unit_bounds(item.key.mesh, lo, hi);
    const Vec3 centre = Vec3(item.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const Vec3 half = (hi - lo) * 0.5f;
    const Vec3 axes = Vec3(glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])), glm::length(Vec3(item.model[2])));
    return {centre, glm::length(half * axes)};
}

// Runs of equal keys in `items` (already ordered) become batches.
void batch_runs(const std::vector<DrawItem>& items, std::vector<Batch>& out) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (out.empty() || out.back().key != items[i].key)
            out.push_back({items[i].key, i, 0});
        ++out.back().count;
    }
}

// The shadow map's linear filter reads the next texel too, and receivers are looked up a little
// off their surface: a caster's rectangle is widened by this much (map units) to cover both.
constexpr float kCasterMargin = 0.01f;
// The same in metres, round a caster's box swept along the light.
constexpr float kShadowReachMargin = 0.3f;

int cell_of(float t) {
    return std::clamp(static_cast<int>(std::floor(t * ShadowCoverage::kCells)), 0, ShadowCoverage::kCells - 1);
}

bool off_map(const LightRect& r) { return r.x1 < 0.0f || r.y1 < 0.0f || r.x0 > 1.0f || r.y0 > 1.0f; }

}  // namespace

LightRect light_rect(const DrawItem& item, const glm::mat4& texture_matrix) {
    Vec3 lo, hi;
    unit_bounds(item.key.mesh, lo, hi);
    const glm::mat4 m = texture_matrix * item.model;
    LightRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (int c = 0; c < 8; ++c) {
        const glm::vec4 p = m * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f);
        r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

void ShadowCoverage::clear() { std::fill(cells_.begin(), cells_.end(), std::uint8_t{0}); }

void ShadowCoverage::add(const LightRect& r, float margin) {
    const LightRect w{r.x0 - margin, r.y0 - margin, r.x1 + margin, r.y1 + margin};
    if (off_map(w)) return;
    const int i0 = cell_of(w.x0), i1 = cell_of(w.x1), j0 = cell_of(w.y0), j1 = cell_of(w.y1);
    for (int j = j0; j <= j1; ++j) std::fill(cells_.begin() + j * kCells + i0, cells_.begin() + j * kCells + i1 + 1, std::uint8_t{1});
}

bool ShadowCoverage::touches(const LightRect& r) const {
    if (off_map(r)) return false;
    const int i0 = cell_of(r.x0), i1 = cell_of(r.x1), j0 = cell_of(r.y0), j1 = cell_of(r.y1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (cells_[static_cast<std::size_t>(j * kCells + i)]) return true;
    return false;
}

void ShadowReach::clear() { cells_.fill(false); }

void ShadowReach::mark(const CellRect& r) {
    for (int y = std::max(r.y0, 0); y <= std::min(r.y1, kRows - 1); ++y)
        for (int x = std::max(r.x0, 0); x <= std::min(r.x1, kColumns - 1); ++x) cells_[static_cast<std::size_t>(y * kColumns + x)] = true;
}

bool ShadowReach::marked(int x, int y) const {
    return x >= 0 && y >= 0 && x < kColumns && y < kRows && cells_[static_cast<std::size_t>(y * kColumns + x)];
}

bool ShadowReach::any(const CellRect& r) const {
    for (int y = std::max(r.y0, 0); y <= std::min(r.y1, kRows - 1); ++y)
        for (int x = std::max(r.x0, 0); x <= std::min(r.x1, kColumns - 1); ++x)
            if (cells_[static_cast<std::size_t>(y * kColumns + x)]) return true;
    return false;
}

void ShadowReach::split(const CellRect& area, std::vector<std::pair<CellRect, bool>>& out) const {
    out.clear();
    const CellRect a{std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, kColumns - 1), std::min(area.y1, kRows - 1)};
    if (a.empty()) return;
    for (int y = a.y0; y <= a.y1; ++y) {
        int first = -1, last = -1;
        for (int x = a.x0; x <= a.x1; ++x)
            if (marked(x, y)) last = x, first = first < 0 ? x : first;
        std::pair<CellRect, bool> spans[3];
        int n = 0;
        if (first < 0) {
            spans[n++] = {{a.x0, y, a.x1, y}, false};
        } else {
            if (first > a.x0) spans[n++] = {{a.x0, y, first - 1, y}, false};
            spans[n++] = {{first, y, last, y}, true};
            if (last < a.x1) spans[n++] = {{last + 1, y, a.x1, y}, false};
        }
        for (int k = 0; k < n; ++k) {
            const auto& s = spans[k];
            // A span reaching up to the row below, alike in flag and width, grows by this row.
            auto below = std::find_if(out.begin(), out.end(), [&](const auto& b) {
                return b.second == s.second && b.first.x0 == s.first.x0 && b.first.x1 == s.first.x1 && b.first.y1 == y - 1;
            });
            if (below != out.end()) below->first.y1 = y;
            else out.push_back(s);
        }
    }
}

CellRect screen_cells(const Vec3* points, int count, const CameraView& view) {
    // Points nearer than the near plane are cut off: the hull's edges are cut where they cross it.
    const float near = std::max(view.near_clip, 1e-3f);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](const glm::vec4& c) {
        x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
        y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
    };
    glm::vec4 clip[16];
    count = std::min(count, 16);
    for (int i = 0; i < count; ++i) {
        clip[i] = view.view_projection * glm::vec4(points[i], 1.0f);
        if (clip[i].w >= near) add(clip[i]);
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if ((clip[i].w >= near) != (clip[j].w >= near)) {
                const float t = (near - clip[i].w) / (clip[j].w - clip[i].w);
                add(clip[i] + (clip[j] - clip[i]) * t);
            }
    if (x1 < x0) return {};
    auto cell = [](float ndc, int cells) {
        return static_cast<int>(std::clamp(std::floor((ndc * 0.5f + 0.5f) * static_cast<float>(cells)), -1.0f, static_cast<float>(cells)));
    };
    CellRect r{cell(x0, ShadowReach::kColumns), cell(y0, ShadowReach::kRows), cell(x1, ShadowReach::kColumns), cell(y1, ShadowReach::kRows)};
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, ShadowReach::kColumns - 1), std::min(r.y1, ShadowReach::kRows - 1)};
    return r;
}

CellRect item_cells(const DrawItem& item, const CameraView& view) {
    Vec3 lo, hi, corners[8];
    unit_bounds(item.key.mesh, lo, hi);
    for (int c = 0; c < 8; ++c)
        corners[c] = Vec3(item.model * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f));
    return screen_cells(corners, 8, view);
}

CellRect shadow_cells(const DrawItem& caster, const CameraView& view, const Vec3& to_sun, float floor_y) {
    constexpr CellRect kAll{0, 0, ShadowReach::kColumns - 1, ShadowReach::kRows - 1};
    // A sun this low casts shadows that reach too far to bound.
    if (to_sun.y < 0.05f) return kAll;
    Vec3 lo, hi, box_lo(1e30f), box_hi(-1e30f);
    unit_bounds(caster.key.mesh, lo, hi);
    for (int c = 0; c < 8; ++c) {
        const Vec3 p = Vec3(caster.model * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f));
        box_lo = glm::min(box_lo, p), box_hi = glm::max(box_hi, p);
    }
    // Widened for the map's soft edge and its texels.
    box_lo -= Vec3(kShadowReachMargin), box_hi += Vec3(kShadowReachMargin);
    Vec3 points[16];
    for (int c = 0; c < 8; ++c) {
        const Vec3 p(c & 1 ? box_hi.x : box_lo.x, c & 2 ? box_hi.y : box_lo.y, c & 4 ? box_hi.z : box_lo.z);
        points[c] = p;
        points[8 + c] = p - to_sun * (std::max(p.y - floor_y, 0.0f) / to_sun.y);
    }
    return screen_cells(points, 16, view);
}

void DrawList::clear() {
    items.clear();
    batches.clear();
    casters.clear();
    caster_batches.clear();
    culled = 0;
}

Color drawn_color(const MeshRenderer& r) {
    if (!r.has_own_material() && !materials().find(r.shared_material_name())) return default_color(mesh_key(r.mesh, r.size, r.segments).kind);
    return r.drawn_material().color;
}

int far_sphere_segments(int segments) { return std::min(segments, std::max(8, (segments / 2 + 3) / 4 * 4)); }

DrawItem draw_item(const MeshRenderer& r, const CameraView& view) {
    DrawItem item;
    item.key.mesh = mesh_key(r.mesh, r.size, r.segments);
    item.color = drawn_color(r);
    const bool decal = is_decal_kind(item.key.mesh.kind);
    // A solid decal (a field's soil) is drawn like any solid thing, before the ground it covers,
    // so the ground's pixels under it are never shaded; a see-through one blends over the ground.
    const bool solid = item.color.a >= 1.0f;
    item.key.pass = solid ? DrawPass::opaque : decal ? DrawPass::decal : DrawPass::transparent;
    glm::mat4 model = r.transform().local_to_world();
    if (decal) model = glm::translate(glm::mat4(1.0f), kUp * kDecalLift) * model;
    item.model = model * glm::scale(glm::mat4(1.0f), mesh_scale(item.key.mesh, r.size));
    item.normal = cofactor(glm::mat3(item.model));
    item.receive_shadows = r.receive_shadows;
    const Vec3 centre = world_bounds(item).centre;
    item.depth = glm::dot(centre - view.position, view.forward);
    // Far wheat, trees and spheres are drawn (and cast) as cheaper meshes of the same size.
    const float distance = glm::distance(centre, view.position);
    MeshKey& mesh = item.key.mesh;
    if (mesh.kind == "wheat" && distance > kFarWheatDistance) mesh.shape = kFarWheat;
    if (mesh.kind == "tree" && distance > kFarDetailDistance) mesh.shape = kFarTree;
    if (mesh.kind == "sphere" && distance > kFarDetailDistance) mesh.segments = far_sphere_segments(mesh.segments);
    return item;
}

void gather_draw_list(const World& world, const CameraView& view, const ShadowView* shadow, DrawList& out) {
    out.clear();
    const Frustum seen = frustum_of(view.view_projection);
    const Frustum lit = shadow ? frustum_of(shadow->view_projection) : Frustum{};
    world.each_object([&](GameObject& o) {
        for (MeshRenderer* r : o.get_components<MeshRenderer>()) {
            if (!r->enabled()) continue;
            DrawItem item = draw_item(*r, view);
            const Bounds b = world_bounds(item);
            // A flat plane is the ground things cast onto; it has nothing to cast onto itself.
            const bool casts = r->cast_shadows && item.key.pass == DrawPass::opaque && item.key.mesh.kind != "plane" &&
                               !is_decal_kind(item.key.mesh.kind);
            if (shadow && casts && lit.sees(b.centre, b.radius))
                out.casters.push_back(item);
            if (seen.sees(b.centre, b.radius)) out.items.push_back(item);
            else ++out.culled;
        }
    });
    // What no caster's shadow can reach is drawn without the shadow lookup.
    if (shadow) {
        const Vec3 to_sun = -glm::normalize(Vec3(glm::inverse(shadow->view_projection) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)));
        // Shadows fall on receivers, so they reach no lower than the lowest of them.
        float floor_y = 1e30f;
        for (const DrawItem& item : out.items)
            if (item.receive_shadows) {
                Vec3 lo, hi;
                unit_bounds(item.key.mesh, lo, hi);
                for (int c = 0; c < 8; ++c)
                    floor_y = std::min(floor_y, (item.model * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f)).y);
            }
        out.coverage.clear();
        out.reach.clear();
        for (const DrawItem& c : out.casters) {
            out.coverage.add(light_rect(c, shadow->texture_matrix), kCasterMargin);
            if (floor_y < 1e29f) out.reach.mark(shadow_cells(c, view, to_sun, floor_y));
        }
        for (DrawItem& item : out.items)
            item.key.shadowed = item.receive_shadows && out.coverage.touches(light_rect(item, shadow->texture_matrix)) &&
                                out.reach.any(item_cells(item, view));
    }
    // Opaque and decals by key, near to far within a batch, and the ground (flat planes) after
    // the other opaque things: pixels already covered then cost the ground nothing. Then the
    // transparent ones far to near.
    auto order = [](const DrawItem& a, const DrawItem& b) {
        const bool at = a.key.pass == DrawPass::transparent, bt = b.key.pass == DrawPass::transparent;
        if (at != bt) return bt;
        if (at) return a.depth > b.depth;
        if (a.key.pass != b.key.pass) return a.key.pass < b.key.pass;
        const bool ag = a.key.mesh.kind == "plane", bg = b.key.mesh.kind == "plane";
        if (ag != bg) return bg;
        if (a.key != b.key) return a.key < b.key;
        return a.depth < b.depth;
    };
    std::stable_sort(out.items.begin(), out.items.end(), order);
    batch_runs(out.items, out.batches);
    std::stable_sort(out.casters.begin(), out.casters.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.key.mesh < b.key.mesh; });
    batch_runs(out.casters, out.caster_batches);
}

}  // namespace furrow
