// The caster mask says where on the shadow map a shadow may fall. Leaving a cell empty under a
// caster would drop its shadow there, so every point of every caster's mesh (and the lifted
// point a receiver just under it looks up from) must land in a marked cell, whatever the sun;
// open ground away from the casters stays empty, which is what saves the lookups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render_model/material_library.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/world.hpp"
#include "render/draw_list.hpp"
#include "render/mesh_library.hpp"
#include "render/shadow_mask.hpp"

namespace furrow {
namespace {

struct MaskCase {
    const char* name;
    Vec3 sun;  // the way the light travels
    const char* kind;
    Vec3 position, rotation, size;
};

class ShadowMasks : public ::testing::TestWithParam<MaskCase> {
protected:
    ShadowMasks() { materials().clear(); }
    ~ShadowMasks() override { materials().clear(); }
    World world_;
    CameraView view_ = make_camera_view({0, 2, 0}, Quat(1, 0, 0, 0), 60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
};

TEST_P(ShadowMasks, EveryPointOfACasterLandsInAMarkedCell) {
    const MaskCase& c = GetParam();
    GameObject* o = world_.create("Caster");
    o->transform().set_position(c.position);
    o->transform().set_euler_angles(c.rotation);
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = c.kind;
    r->size = c.size;
    const ShadowView sun = shadow_view(view_, glm::normalize(c.sun), 36.0f, 1024);
    DrawList list;
    gather_draw_list(world_, view_, &sun, list);
    ASSERT_EQ(list.casters.size(), 1u);
    ShadowMask mask;
    mark_shadow_casters(sun, list.casters, 128, mask);

    const MeshData mesh = build_mesh(list.casters[0].key.mesh);
    const Vec3 to_sun = -glm::normalize(c.sun);
    int checked = 0;
    for (const MeshVertex& v : mesh.vertices) {
        const Vec3 world = Vec3(list.casters[0].model * glm::vec4(v.position, 1.0f));
        // The receiver under this point looks up a little off its surface, toward the sun or not.
        for (const Vec3& lift : {Vec3(0.0f), to_sun * 0.08f, kUp * 0.08f, -kUp * 0.08f}) {
            const glm::vec4 at = sun.texture_matrix * glm::vec4(world + lift, 1.0f);
            if (at.x < 0.0f || at.y < 0.0f || at.x >= 1.0f || at.y >= 1.0f) continue;
            EXPECT_TRUE(mask.marked(at.x, at.y)) << "vertex at " << world.x << ", " << world.y << ", " << world.z;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    // Ground well clear of the caster is not looked up.
    const Vec3 clear = c.position + Vec3(12.0f, 0.0f, 0.0f);
    const glm::vec4 at = sun.texture_matrix * glm::vec4(clear.x, 0.0f, clear.z, 1.0f);
    EXPECT_FALSE(mask.marked(at.x, at.y));
}

INSTANTIATE_TEST_SUITE_P(
    SunsAndCasters, ShadowMasks,
    ::testing::Values(MaskCase{"NoonOverABox", {0, -1, 0}, "box", {0, 0.5f, 10}, {0, 0, 0}, {1, 1, 1}},
                      MaskCase{"LowSunAlongATallPole", {0.8f, -0.3f, 0.4f}, "cylinder", {-3, 3, 12}, {0, 0, 0}, {0.2f, 6, 0.2f}},
                      MaskCase{"SlantedSunOverATurnedCart", {0.3f, -1, 0.2f}, "cart", {4, 0, 8}, {0, 37, 0}, {2, 1.4f, 3.5f}},
                      MaskCase{"EveningSunOverATree", {-0.6f, -0.5f, -0.6f}, "tree", {2, 0, 20}, {0, 0, 0}, {3, 5, 3}},
                      MaskCase{"WheatTuft", {0.45f, -0.75f, 0.5f}, "wheat", {1, 0, 6}, {0, 80, 0}, {0.75f, 1.05f, 0.75f}}),
    [](const ::testing::TestParamInfo<MaskCase>& i) { return std::string(i.param.name); });

TEST(ShadowMask, NoCastersLeaveEveryCellEmptyAndPointsOffTheMapAreNeverMarked) {
    ShadowView sun;
    sun.radius = 36.0f;
    ShadowMask mask;
    mask.cells.assign(4, 255);  // whatever was there before is cleared
    mark_shadow_casters(sun, {}, 16, mask);
    ASSERT_EQ(mask.cells.size(), 256u);
    for (std::uint8_t cell : mask.cells) EXPECT_EQ(cell, 0);
    mask.cells.assign(256, 255);
    EXPECT_TRUE(mask.marked(0.5f, 0.5f));
    for (auto [s, t] : {std::pair{-0.01f, 0.5f}, {0.5f, 1.0f}, {1.2f, 0.3f}, {0.3f, -2.0f}}) EXPECT_FALSE(mask.marked(s, t));
}

}  // namespace
}  // namespace furrow
