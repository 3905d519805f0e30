#include "render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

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

}  // namespace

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
    // Far wheat is drawn (and casts) as the cheaper tuft of the same size.
    if (item.key.mesh.kind == "wheat" && glm::distance(centre, view.position) > kFarWheatDistance)
        item.key.mesh.shape = kFarWheat;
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
