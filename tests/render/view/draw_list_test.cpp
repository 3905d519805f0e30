// What the scene pass draws, gathered from tiny scenes: one batch per mesh whatever the colours,
// only what is enabled, active and in view, transparent things last and far to near, decals over
// the ground, and shadow casters picked by the sun's box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render_model/camera.hpp"
#include "platform/render_model/material_library.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/world.hpp"
#include "render/view/draw_list.hpp"

namespace furrow {
namespace {

// Each test gets a new world and the same camera, one unit above the origin. The material library
// is reached through a global function and outlives the fixture, so it is emptied on both sides of
// a test; otherwise a material defined in one could colour another.
class DrawLists : public ::testing::Test {
protected:
    DrawLists() { materials().clear(); }
    ~DrawLists() override { materials().clear(); }

    // Writes the colour to the renderer's own material, which outranks any shared one, so even the
    // default white hides the kind's colour. An alpha below 1 makes the thing see-through and
    // changes its pass. The renderer is returned so that a test can go on to set its size or
    // shadow flag.
    MeshRenderer* add(const std::string& name, std::string_view kind, const Vec3& position, Color color = {1, 1, 1, 1},
                      int segments = 12) {
        GameObject* o = world_.create(name);
        o->transform().set_position(position);
        auto* r = o->add_component<MeshRenderer>();
        r->mesh = std::string(kind);
        r->segments = segments;
        r->material().color = color;
        return r;
    }

    // Tests that look at casters must hand in the sun's view; the others leave it null.
    DrawList gather(const ShadowView* shadow = nullptr) {
        DrawList list;
        gather_draw_list(world_, view_, shadow, list);
        return list;
    }

    // Writes each batch as kind, "x" and count, so three boxes read "boxx3". The rest of the mesh
    // key is left out, which is why two different cylinders both read "cylinderx1".
    std::vector<std::string> batch_kinds(const DrawList& list) const {
        std::vector<std::string> out;
        for (const Batch& b : list.batches) out.push_back(std::string(b.key.mesh.kind) + "x" + std::to_string(b.count));
        return out;
    }

    World world_;
    // At the origin, looking along +z.
    CameraView view_ = make_camera_view({0, 1, 0}, Quat(1, 0, 0, 0), 60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
};

TEST_F(DrawLists, RenderersOfOneMeshShareABatchWhateverTheirColour) {
    add("Red", "box", {0, 0, 10}, {1, 0, 0, 1});
    add("Green", "box", {2, 0, 12}, {0, 1, 0, 1});
    add("Blue", "box", {-2, 0, 14}, {0, 0, 1, 1});
    for (int i = 0; i < 4; ++i) add("Wheat (" + std::to_string(i) + ")", "wheat", {i * 0.5f, 0, 8}, {0.9f, 0.8f, 0.3f, 1});
    // The pipe and the post differ in their segments, 12 against 16, so they are different meshes
    // and cannot share a batch.
    add("Pipe", "cylinder", {0, 0, 9}, {1, 1, 1, 1}, 12);
    add("Post", "cylinder", {1, 0, 9}, {1, 1, 1, 1}, 16);
    add("Ground", "plane", {0, 0, 0})->size = {100, 0, 100};
    add("Field", "plane", {0, 0.01f, 20})->size = {10, 0, 10};
    const DrawList list = gather();
    // The ground's planes come after everything else that is opaque, each grid (by its size) a batch.
    EXPECT_EQ(batch_kinds(list),
              (std::vector<std::string>{"boxx3", "cylinderx1", "cylinderx1", "wheatx4", "planex1", "planex1"}));
    // Each item keeps its own colour, nearest first within the batch.
    ASSERT_EQ(list.batches[0].count, 3u);
    // The box batch comes first, so its items are 0 to 2. The camera looks along +z from z = 0,
    // which makes their depths 10, 12 and 14: red, green, blue.
    EXPECT_EQ(list.items[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(list.items[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(list.items[2].color, Color(0, 0, 1, 1));
}

TEST_F(DrawLists, OnlyEnabledRenderersOnActiveObjectsInViewAreDrawn) {
    struct Case {
        const char* what;
        // A plain function pointer is enough since the lambdas capture nothing. The world is
        // passed in for the case that has to create a parent.
        void (*setup)(MeshRenderer&, World&);
        std::size_t drawn;
        // Counts only what the view test turned away. A disabled or inactive renderer is skipped
        // before that, so it is neither drawn nor culled.
        int culled;
    };
    const Case cases[] = {
        {"in view", [](MeshRenderer&, World&) {}, 1, 0},
        {"renderer disabled", [](MeshRenderer& r, World&) { r.set_enabled(false); }, 0, 0},
        {"object inactive", [](MeshRenderer& r, World&) { r.game_object().set_active(false); }, 0, 0},
        {"parent inactive",
         [](MeshRenderer& r, World& w) {
             // The thing's own active flag stays on here; it must drop out because of its parent
             // alone.
             GameObject* parent = w.create("Parent");
             r.transform().set_parent(&parent->transform());
             parent->set_active(false);
         },
         0, 0},
        {"behind the camera", [](MeshRenderer& r, World&) { r.transform().set_position({0, 0, -10}); }, 0, 1},
        {"beyond the far plane", [](MeshRenderer& r, World&) { r.transform().set_position({0, 0, 400}); }, 0, 1},
        {"big enough to reach into view", [](MeshRenderer& r, World&) {
             // The centre is behind the camera, but a box 40 deep around z = -10 reaches to z =
             // 10. Culling by the centre alone would lose it.
             r.transform().set_position({0, 0, -10});
             r.size = {40, 1, 40};
         }, 1, 0},
    };
    for (const Case& c : cases) {
        // A world of its own for each case, so that the counts cover just the one thing.
        World w;
        GameObject* o = w.create("Thing");
        o->transform().set_position({0, 0, 10});
        auto* r = o->add_component<MeshRenderer>();
        c.setup(*r, w);
        DrawList list;
        gather_draw_list(w, view_, nullptr, list);
        EXPECT_EQ(list.items.size(), c.drawn) << c.what;
        EXPECT_EQ(list.culled, c.culled) << c.what;
    }
}

TEST_F(DrawLists, TransparentThingsComeLastFromTheFarthestToTheNearest) {
    add("Glass near", "box", {0, 0, 5}, {1, 1, 1, 0.5f});
    add("Glass far", "box", {0, 0, 30}, {1, 1, 1, 0.5f});
    add("Bubble", "sphere", {0, 0, 20}, {1, 1, 1, 0.3f});
    add("Glass mid", "box", {0, 0, 10}, {1, 1, 1, 0.5f});
    // Farther away than all the glass, yet expected first: the pass is sorted before the depth.
    add("Wall", "box", {0, 0, 40});
    add("Mark", "decal", {0, 0, 8}, {1, 1, 1, 0.6f});  // a see-through mark blends after the solids
    const DrawList list = gather();
    // Far box alone (the sphere comes between), then sphere, then the two nearer boxes together.
    EXPECT_EQ(batch_kinds(list), (std::vector<std::string>{"boxx1", "decalx1", "boxx1", "spherex1", "boxx2"}));
    EXPECT_EQ(list.batches[0].key.pass, DrawPass::opaque);
    EXPECT_EQ(list.batches[1].key.pass, DrawPass::decal);
    for (std::size_t i = 2; i < list.batches.size(); ++i) EXPECT_EQ(list.batches[i].key.pass, DrawPass::transparent);
    // Starts at the second transparent item, so that each pair compared lies within the
    // transparent part. Depth must fall or stay equal across batch borders too, or a nearer pane
    // would be blended before one behind it.
    for (std::size_t i = list.batches[2].first + 1; i < list.items.size(); ++i)
        EXPECT_GE(list.items[i - 1].depth, list.items[i].depth);
}

TEST_F(DrawLists, SolidDecalsAreDrawnWithTheSolidsBeforeTheGroundTheyCover) {
    // The alphas decide the order here: the soil keeps the default 1 and goes with the solids, the
    // puddle has 0.5 and must wait until the ground is there to blend with.
    add("Ground", "plane", {0, 0, 10})->size = {100, 0, 100};
    add("Soil", "decal", {0, 0, 12})->size = {10, 0, 10};
    add("Puddle", "decal", {3, 0, 12}, {0.3f, 0.5f, 0.9f, 0.5f})->size = {2, 0, 2};
    add("Post", "box", {0, 0, 14});
    const ShadowView sun = shadow_view(view_, glm::normalize(Vec3(0.3f, -1, 0.2f)), 40.0f, 1024);
    const DrawList list = gather(&sun);
    ASSERT_EQ(batch_kinds(list), (std::vector<std::string>{"boxx1", "decalx1", "planex1", "decalx1"}));
    EXPECT_EQ(list.batches[1].key.pass, DrawPass::opaque) << "the soil hides the ground under it";
    EXPECT_EQ(list.batches[2].key.pass, DrawPass::opaque);
    EXPECT_EQ(list.batches[3].key.pass, DrawPass::decal) << "the puddle blends over the ground";
    ASSERT_EQ(list.casters.size(), 1u) << "neither decal casts a shadow";
    // The ground is not among the casters either; only the post is left.
    EXPECT_EQ(list.casters[0].key.mesh.kind, "box");
}

// Far from the camera wheat, trees and spheres are drawn as cheaper meshes filling the same box.
TEST_F(DrawLists, FarWheatTreesAndSpheresAreCheaperMeshesOfTheSameSize) {
    struct Case {
        const char* kind;
        float far_from;
        // The expected keys hold 0 segments for wheat and trees although add() passes 12, so
        // renderers of those kinds share a mesh whatever their segments. A sphere's segments do
        // shape it, and its far mesh is simply one with fewer.
        MeshKey near, far;
    };
    const Case cases[] = {
        {"wheat", kFarWheatDistance, {"wheat", 0, 0}, {"wheat", 0, kFarWheat}},
        {"tree", kFarDetailDistance, {"tree", 0, 0}, {"tree", 0, kFarTree}},
        {"sphere", kFarDetailDistance, {"sphere", 12, 0}, {"sphere", far_sphere_segments(12), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Two distances on each side of the switch, two of them just one unit from it. This needs
        // the limit to lie between 5 and 79, or the expected two and two would not hold.
        for (float z : {5.0f, c.far_from - 1.0f, c.far_from + 1.0f, 80.0f})
            add(std::string(c.kind) + " at " + std::to_string(z), c.kind, {0, 0, z});
        const DrawList list = gather();
        std::vector<MeshKey> keys;
        // The world is not emptied between cases, so the list still holds the kinds added before.
        for (const DrawItem& i : list.items)
            if (i.key.mesh.kind == c.kind) keys.push_back(i.key.mesh);
        // Sorting makes the comparison independent of the draw order. Which of the two keys sorts
        // first differs by kind, so the expected list is built with the same comparison.
        std::sort(keys.begin(), keys.end());
        const std::vector<MeshKey> expected =
            c.far < c.near ? std::vector<MeshKey>{c.far, c.far, c.near, c.near} : std::vector<MeshKey>{c.near, c.near, c.far, c.far};
        EXPECT_EQ(keys, expected);
        const MeshData near = build_mesh(c.near), far = build_mesh(c.far);
        EXPECT_LT(far.triangle_count() * 2, near.triangle_count());
        for (int k = 0; k < 3; ++k) {
            // Both meshes are stretched by the same size, so equal bounds keep a thing from
            // growing, shrinking or shifting when it changes mesh.
            EXPECT_NEAR(far.bounds_min[k], near.bounds_min[k], 1e-5f) << "axis " << k;
            EXPECT_NEAR(far.bounds_max[k], near.bounds_max[k], 1e-5f) << "axis " << k;
        }
    }
}

TEST_F(DrawLists, DecalsLieJustAboveTheirObjectAndCastNoShadow) {
    MeshRenderer* mark = add("Mark", "decal", {1, 0, 10});
    mark->size = {2, 0, 4};
    const ShadowView sun = shadow_view(view_, glm::normalize(Vec3(0.3f, -1, 0.2f)), 40.0f, 1024);
    const DrawList list = gather(&sun);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.casters.empty());
    // The decal's mesh is one unit across, so its corner at 0.5 is stretched by the size 2 and 4
    // to 1 and 2, then moved by the position 1 and 10: x = 2, z = 12. The height is the lift
    // alone, which keeps the mark from lying in the same plane as the ground.
    const glm::vec4 corner = list.items[0].model * glm::vec4(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_NEAR(corner.x, 2.0f, 1e-5f);
    EXPECT_NEAR(corner.y, kDecalLift, 1e-6f);
    EXPECT_NEAR(corner.z, 12.0f, 1e-5f);
}

TEST_F(DrawLists, ShadowCastersArePickedByTheSunsBoxNotTheView) {
    const ShadowView sun = shadow_view(view_, glm::normalize(Vec3(0.3f, -1, 0.2f)), 40.0f, 1024);
    add("Tree ahead", "tree", {0, 0, 15});
    add("Tree behind", "tree", {0, 0, -5});  // out of view, but its shadow may fall in it
    add("Far away", "tree", {0, 0, -150});
    add("No shadow", "box", {1, 0, 10})->cast_shadows = false;
    add("Glass", "box", {-1, 0, 10}, {1, 1, 1, 0.4f});
    const DrawList list = gather(&sun);
    std::vector<std::string> casters;
    for (const DrawItem& c : list.casters) casters.push_back(std::string(c.key.mesh.kind));
    EXPECT_EQ(casters, (std::vector<std::string>{"tree", "tree"}));
    // The two trees share one caster batch although only one of them is in view.
    EXPECT_EQ(list.caster_batches.size(), 1u);
    EXPECT_EQ(list.items.size(), 3u);  // the tree ahead, the box and the glass
}

TEST_F(DrawLists, TheColourIsTheRenderersOwnThenTheSharedOneThenTheKinds) {
    materials().define("Straw", {0.9f, 0.8f, 0.4f, 1.0f});
    // Built by hand because add() would give the renderer its own colour at once and hide the two
    // later steps of the fallback.
    GameObject* o = world_.create("Stalk");
    o->transform().set_position({0, 0, 10});
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = "wheat";
    EXPECT_EQ(drawn_color(*r), default_color("wheat")) << "no material at all";
    r->set_shared_material("Undefined");
    EXPECT_EQ(drawn_color(*r), default_color("wheat")) << "a name defined nowhere";
    r->set_shared_material("Straw");
    EXPECT_EQ(drawn_color(*r), Color(0.9f, 0.8f, 0.4f, 1.0f));
    // Asking for the renderer's material gives it a copy of its own, which from then on wins over
    // the shared name.
    r->material().color = {0.2f, 0.7f, 0.2f, 1.0f};
    EXPECT_EQ(drawn_color(*r), Color(0.2f, 0.7f, 0.2f, 1.0f));
    EXPECT_EQ(materials().get("Straw").color, Color(0.9f, 0.8f, 0.4f, 1.0f)) << "the own copy leaves the shared one";
}

TEST_F(DrawLists, AnItemCarriesItsObjectsPoseAndItsSize) {
    GameObject* parent = world_.create("Tractor");
    parent->transform().set_position({0, 0, 20});
    parent->transform().set_euler_angles({0, 90, 0});
    parent->transform().set_local_scale({2, 2, 2});
    GameObject* o = world_.create("Bonnet", &parent->transform());
    o->transform().set_local_position({0, 1, 1});
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = "box";
    r->size = {1, 0.5f, 3};
    const DrawItem item = draw_item(*r, view_);
    // The box's +z end (local 1.5 ahead of the bonnet) lies on the tractor's forward, +x in the world.
    const glm::vec4 tip = item.model * glm::vec4(0, 0, 0.5f, 1);
    // Worked through: the tip is 1 + 1.5 = 2.5 ahead of the tractor, doubled by its scale to 5,
    // and the 90 degree turn points that along +x. With the height doubled as well, the tip is at
    // (5, 2, 20).
    const Vec3 expected = o->transform().transform_point({0, 0, 1.5f});
    EXPECT_NEAR(tip.x, expected.x, 1e-4f);
    EXPECT_NEAR(tip.y, expected.y, 1e-4f);
    EXPECT_NEAR(tip.z, expected.z, 1e-4f);
    // Compares with a figure worked out by hand, so that the item and the transform cannot agree
    // on the same wrong answer.
    EXPECT_NEAR(expected.x, 2.0f * (1 + 1.5f), 1e-4f);
    // Normals stay perpendicular to the stretched faces: the top stays up.
    const Vec3 up = glm::normalize(item.normal * kUp);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    // A flat plane (no height) still has a usable normal.
    r->mesh = "plane";
    // A height of 0 makes the model matrix singular. Normals taken from its plain inverse would
    // divide by zero, so this case needs its own check.
    r->size = {10, 0, 10};
    const DrawItem flat = draw_item(*r, view_);
    EXPECT_NEAR(glm::normalize(flat.normal * kUp).y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// A farm yard of 250 wheat stalks, a tractor, trees, fences and buildings: every kind of mesh
// draws in one batch however many renderers use it.
TEST(DrawListScenes, AFarmYardDrawsInABatchPerMesh) {
    // This test does not use the fixture, so it clears the library itself, before the scene loads
    // and again once the world is gone.
    materials().clear();
    {
        World w(FURROW_TEST_FIXTURES "/render");
        w.load_scene("FarmYard");
        w.frame(1.0f / 60.0f);
        const Camera* camera = active_camera(w);
        // Must stop the test on failure, as the camera is dereferenced on the next line.
        ASSERT_NE(camera, nullptr);
        const CameraView view = camera_view(*camera, 16.0f / 9.0f);
        DrawList list;
        gather_draw_list(w, view, nullptr, list);
        std::size_t wheat = 0, wheat_batches = 0;
        // Adds up the wheat over all its batches, so the total also shows that no stalk was culled
        // or dropped when the near and far meshes were split.
        for (const Batch& b : list.batches)
            if (b.key.mesh.kind == "wheat") wheat += b.count, ++wheat_batches;
        EXPECT_EQ(wheat, 250u);
        EXPECT_EQ(wheat_batches, 2u) << "the near tufts and the far ones";
        // Taken with the item count below, at least 280 items in at most 22 batches, this means
        // more than 12 items a batch on average.
        EXPECT_LE(list.batches.size(), 22u) << "a batch per mesh, near and far trees apart";
        EXPECT_GE(list.items.size(), 280u);
    }
    materials().clear();
}

}  // namespace
}  // namespace furrow
