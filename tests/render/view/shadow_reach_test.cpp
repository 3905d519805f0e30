// Which draws need the shadow-map lookup: a receiver is drawn with it only where a caster's
// shadow may fall, judged on the map (the casters' rectangles) and on the screen (the casters'
// boxes swept away from the sun), and a big receiver is cut into screen rectangles of like cells.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render_model/material_library.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/world.hpp"
#include "render/view/draw_list.hpp"

namespace furrow {
namespace {

constexpr CellRect kWholeScreen{0, 0, ShadowReach::kColumns - 1, ShadowReach::kRows - 1};

TEST(ShadowCoverages, AReceiverTouchesOnlyTheCellsUnderACasterWidenedByItsMargin) {
    ShadowCoverage c;
    c.add({0.40f, 0.40f, 0.45f, 0.45f}, 0.01f);
    struct Case {
        LightRect receiver;
        bool touches;
    };
    const Case cases[] = {
        {{0.42f, 0.42f, 0.43f, 0.43f}, true},   // under the caster
        {{0.10f, 0.10f, 0.90f, 0.90f}, true},   // round it
        {{0.455f, 0.40f, 0.458f, 0.41f}, true},  // in the margin
        {{0.50f, 0.40f, 0.60f, 0.45f}, false},  // beside it
        {{0.40f, 0.10f, 0.45f, 0.30f}, false},  // below it
        {{1.20f, 0.40f, 1.50f, 0.45f}, false},  // off the map
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.touches(k.receiver), k.touches) << k.receiver.x0 << "," << k.receiver.y0;
    c.clear();
    EXPECT_FALSE(c.touches({0.0f, 0.0f, 1.0f, 1.0f}));
    // A caster off the map marks nothing, not even the edge it is clamped to.
    c.add({-0.5f, 0.2f, -0.3f, 0.3f}, 0.01f);
    EXPECT_FALSE(c.touches({0.0f, 0.0f, 0.05f, 1.0f}));
}

// Masks drawn as rows from the top: '#' marked.
struct SplitCase {
    const char* name;
    std::vector<std::string> rows;
};

class ShadowReachSplits : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ShadowReachSplits, CoverTheAreaOnceWithRectanglesOfLikeCells) {
    const SplitCase& k = GetParam();
    ShadowReach reach;
    const int top = static_cast<int>(k.rows.size()) - 1;
    for (int r = 0; r <= top; ++r)
        for (int x = 0; x < static_cast<int>(k.rows[static_cast<std::size_t>(r)].size()); ++x)
            if (k.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#') reach.mark({x, top - r, x, top - r});
    const CellRect area{1, 1, ShadowReach::kColumns - 2, ShadowReach::kRows - 1};
    std::vector<std::pair<CellRect, bool>> spans;
    reach.split(area, spans);
    std::vector<int> times(ShadowReach::kColumns * ShadowReach::kRows, 0);
    for (const auto& [r, shadowed] : spans) {
        ASSERT_FALSE(r.empty());
        bool any = false;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                ++times[static_cast<std::size_t>(y * ShadowReach::kColumns + x)];
                any = any || reach.marked(x, y);
                // An unshadowed rectangle holds no marked cell.
                if (!shadowed) {
                    EXPECT_FALSE(reach.marked(x, y)) << x << "," << y;
                }
            }
        if (shadowed) {
            EXPECT_TRUE(any) << "a shadowed rectangle with no shadow in it";
        }
    }
    for (int y = 0; y < ShadowReach::kRows; ++y)
        for (int x = 0; x < ShadowReach::kColumns; ++x) {
            const bool inside = x >= area.x0 && x <= area.x1 && y >= area.y0 && y <= area.y1;
            EXPECT_EQ(times[static_cast<std::size_t>(y * ShadowReach::kColumns + x)], inside ? 1 : 0) << x << "," << y;
        }
    // Three spans a row at most, and like spans of neighbouring rows are one.
    EXPECT_LE(spans.size(), 3u * static_cast<std::size_t>(area.y1 - area.y0 + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ShadowReachSplits,
    ::testing::Values(SplitCase{"Empty", {}},
                      SplitCase{"OneCell", {"", "", "", "", "", "     #"}},
                      SplitCase{"Column", {"", "", "   #", "   #", "   #", "   #", "   #"}},
                      SplitCase{"TwoShadowsOneRow", {"", "", "", "  ##     ##", "  ##     ##"}},
                      SplitCase{"OutsideTheArea", {"#              #", "################"}},
                      SplitCase{"Staircase", {"#", " #", "  #", "   #", "    #", "     #", "      #", "       #", "        #"}}),
    [](const ::testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

TEST(ShadowReachSplits, LikeRowsMergeIntoOneRectangleEach) {
    ShadowReach reach;
    reach.mark({4, 2, 6, 5});
    std::vector<std::pair<CellRect, bool>> spans;
    reach.split(kWholeScreen, spans);
    constexpr int right = ShadowReach::kColumns - 1, top = ShadowReach::kRows - 1;
    const std::vector<std::pair<CellRect, bool>> expected{{{0, 0, right, 1}, false},
                                                          {{0, 2, 3, 5}, false},
                                                          {{4, 2, 6, 5}, true},
                                                          {{7, 2, right, 5}, false},
                                                          {{0, 6, right, top}, false}};
    EXPECT_EQ(spans, expected);
}

class ShadowCells : public ::testing::Test {
protected:
    DrawItem box_at(const Vec3& foot, const Vec3& size) {
        GameObject* o = world_.create("Box");
        o->transform().set_position(foot + Vec3(0, size.y * 0.5f, 0));
        auto* r = o->add_component<MeshRenderer>();
        r->mesh = "box";
        r->size = size;
        return draw_item(*r, view_);
    }

    World world_;
    // Two metres up, looking along +z and a little down.
    CameraView view_ = make_camera_view({0, 2, 0}, quat_from_euler(Vec3(15, 0, 0)), 60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
};

TEST_F(ShadowCells, AShadowReachesFromTheCasterAwayFromTheSun) {
    const DrawItem post = box_at({0, 0, 12}, {0.3f, 3.0f, 0.3f});
    const CellRect self = item_cells(post, view_);
    ASSERT_FALSE(self.empty());
    // Sun straight overhead: the shadow lies at the post's foot, inside the post's own cells.
    const CellRect noon = shadow_cells(post, view_, kUp, 0.0f);
    EXPECT_LE(noon.x0, self.x0);
    EXPECT_GE(noon.x1, self.x1);
    EXPECT_LE(noon.x1 - noon.x0, self.x1 - self.x0 + 1);
    // Sun low in the west (-x): the shadow runs off to the right of the screen.
    const CellRect evening = shadow_cells(post, view_, glm::normalize(Vec3(-1.0f, 0.3f, 0.0f)), 0.0f);
    EXPECT_EQ(evening.x0, noon.x0);
    EXPECT_GT(evening.x1, noon.x1 + 2);
    // A floor lower down lets the same shadow run farther.
    const CellRect deeper = shadow_cells(post, view_, glm::normalize(Vec3(-1.0f, 0.6f, 0.0f)), -10.0f);
    const CellRect shallow = shadow_cells(post, view_, glm::normalize(Vec3(-1.0f, 0.6f, 0.0f)), 0.0f);
    EXPECT_GT(deeper.x1, shallow.x1);
    // The sun at the horizon: shadows too long to bound take the whole screen.
    EXPECT_EQ(shadow_cells(post, view_, glm::normalize(Vec3(-1.0f, 0.01f, 0.0f)), 0.0f), kWholeScreen);
}

TEST_F(ShadowCells, WhatLiesBehindTheCameraIsCutAtTheNearPlane) {
    EXPECT_TRUE(item_cells(box_at({0, 0, -10}, {1, 1, 1}), view_).empty()) << "wholly behind";
    // A long wall from behind the camera to ahead of it, on the left: it covers the left edge
    // of the screen however near it comes, and none of the right half.
    const CellRect wall = item_cells(box_at({-3, 0, 0}, {0.2f, 2.0f, 20.0f}), view_);
    ASSERT_FALSE(wall.empty());
    EXPECT_EQ(wall.x0, 0);
    EXPECT_LT(wall.x1, ShadowReach::kColumns / 2);
    // Its shadow under a sun from the right (+x) falls farther left, off the screen's right half too.
    EXPECT_LT(shadow_cells(box_at({-3, 0, 0}, {0.2f, 2.0f, 20.0f}), view_, glm::normalize(Vec3(1, 1, 0)), 0.0f).x1,
              ShadowReach::kColumns / 2);
}

class ShadowedDraws : public ::testing::Test {
protected:
    ShadowedDraws() { materials().clear(); }
    ~ShadowedDraws() override { materials().clear(); }

    MeshRenderer* add(const std::string& name, std::string_view kind, const Vec3& position, const Vec3& size) {
        GameObject* o = world_.create(name);
        o->transform().set_position(position);
        auto* r = o->add_component<MeshRenderer>();
        r->mesh = std::string(kind);
        r->size = size;
        return r;
    }

    static bool shadowed(const DrawList& list, const Vec3& at) {
        for (const DrawItem& i : list.items)
            if (glm::distance(Vec3(i.model[3]), at) < 1e-3f) return i.key.shadowed;
        ADD_FAILURE() << "nothing drawn at " << at.x << "," << at.y << "," << at.z;
        return false;
    }

    World world_;
    CameraView view_ = make_camera_view({0, 3, 0}, quat_from_euler(Vec3(15, 0, 0)), 60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
    // Light from straight above, so that shadows fall at their casters' feet.
    ShadowView sun_ = shadow_view(view_, -kUp, 36.0f, 512);
};

TEST_F(ShadowedDraws, OnlyReceiversAShadowMayFallOnTakeTheLookup) {
    add("Ground", "plane", {0, 0, 0}, {200, 0, 200});
    add("Tower", "box", {-4, 2, 14}, {1, 4, 1});
    add("Crate under nothing", "box", {5, 0.5f, 14}, {1, 1, 1})->cast_shadows = false;
    add("Post in the sun", "box", {2, 1, 14}, {0.3f, 2, 0.3f});
    add("Mat under the tower", "box", {-4, 0.05f, 14}, {3, 0.1f, 3})->cast_shadows = false;
    add("Sheet under the tower", "box", {-4, 0.15f, 14}, {3, 0.1f, 3})->receive_shadows = false;
    const DrawList list = [&] {
        DrawList l;
        gather_draw_list(world_, view_, &sun_, l);
        return l;
    }();
    EXPECT_TRUE(shadowed(list, {0, 0, 0})) << "the tower's shadow falls on the ground";
    EXPECT_TRUE(shadowed(list, {-4, 2, 14})) << "and on the tower itself";
    EXPECT_TRUE(shadowed(list, {-4, 0.05f, 14})) << "and on the mat under it";
    EXPECT_FALSE(shadowed(list, {-4, 0.15f, 14})) << "the sheet takes no shadow";
    EXPECT_FALSE(shadowed(list, {5, 0.5f, 14})) << "nothing stands between the crate and the sun";
    EXPECT_TRUE(shadowed(list, {2, 1, 14})) << "a caster may shadow itself";
    for (const Batch& b : list.batches)
        for (std::size_t i = b.first; i < b.first + b.count; ++i)
            EXPECT_EQ(list.items[i].key.shadowed, b.key.shadowed) << "a batch is drawn by one program";
    // The ground's part on the screen's right, far from the tower, is left out of the reach.
    EXPECT_FALSE(list.reach.marked(ShadowReach::kColumns - 1, 0));

    DrawList unlit;
    gather_draw_list(world_, view_, nullptr, unlit);
    for (const DrawItem& i : unlit.items) EXPECT_FALSE(i.key.shadowed) << "no sun's map, no lookup";
}

}  // namespace
}  // namespace furrow
