// The procedural meshes: every kind is cheap, well formed, fills its unit box, is closed where it
// is a solid, and faces outward with the winding the renderer's camera treats as front.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include "platform/render_model/mesh_renderer.hpp"
#include "render/view/mesh_library.hpp"

namespace furrow {
namespace {

struct KindCase {
    std::string_view kind;
    std::size_t max_triangles;  // at 12 segments
    bool solid;                 // closed surface(s); the flat kinds are open by design
};

// Every kind the render model lists, with its budget. Wheat is drawn hundreds of times a frame.
const KindCase kKinds[] = {
    {"box", 12, true},          {"cylinder", 48, true},    {"sphere", 150, true},       {"capsule", 200, true},
    {"plane", 300, false},        {"cone", 24, true},        {"wheel", 260, true},        {"wheat", 48, true},
    {"tree", 260, true},        {"fence", 48, true},       {"cart", 450, true},         {"horse", 220, true},
    {"cab", 140, true},         {"bonnet", 60, true},      {"exhaust", 100, true},      {"rear_wheel", 400, true},
    {"front_wheel", 450, true}, {"decal", 24, false},
};

MeshKey key_of(std::string_view kind, int segments = 12) { return mesh_key(kind, Vec3(1.0f, 2.0f, 1.0f), segments); }

Vec3 corner(const MeshData& m, std::size_t t, int k) { return m.vertices[m.indices[t * 3 + k]].position; }

// The outward normal a triangle's winding gives in the left-handed frame (counter-clockwise
// seen from outside), not normalized.
Vec3 winding_outward(const MeshData& m, std::size_t t) {
    const Vec3 a = corner(m, t, 0), b = corner(m, t, 1), c = corner(m, t, 2);
    return glm::cross(c - a, b - a);
}

class MeshKinds : public ::testing::TestWithParam<KindCase> {};

TEST(MeshKindList, EveryKindHasACaseAndNoCaseIsUnlisted) {
    std::size_t listed = 0;
    for (std::string_view kind : mesh_kinds()) {
        bool found = false;
        for (const KindCase& c : kKinds) found = found || c.kind == kind;
        EXPECT_TRUE(found) << kind;
        ++listed;
    }
    EXPECT_EQ(listed, std::size(kKinds));
}

TEST_P(MeshKinds, IsWellFormedAndWithinBudget) {
    const KindCase& c = GetParam();
    for (int segments : {3, 12, 48}) {
        const MeshData m = build_mesh(key_of(c.kind, segments));
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(segments) + " segments");
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_LT(m.vertices.size(), 65536u);
        if (segments == 12) {
            EXPECT_LE(m.triangle_count(), c.max_triangles);
        }
        EXPECT_LE(m.triangle_count(), 4000u);
        for (std::uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        for (std::size_t t = 0; t < m.triangle_count(); ++t)
            EXPECT_GT(glm::length(winding_outward(m, t)), 1e-8f) << "degenerate triangle " << t;
    }
}

TEST_P(MeshKinds, FillsItsUnitBox) {
    const KindCase& c = GetParam();
    const MeshKey key = key_of(c.kind);
    const MeshData m = build_mesh(key);
    Vec3 lo, hi;
    unit_bounds(key, lo, hi);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.bounds_min[i], lo[i], 1e-4f) << c.kind << " axis " << i;
        EXPECT_NEAR(m.bounds_max[i], hi[i], 1e-4f) << c.kind << " axis " << i;
    }
}

// The winding the renderer culls by must agree with the normals the light uses.
TEST_P(MeshKinds, WindingAgreesWithNormals) {
    const KindCase& c = GetParam();
    for (int segments : {3, 12}) {
        const MeshData m = build_mesh(key_of(c.kind, segments));
        for (std::size_t t = 0; t < m.triangle_count(); ++t) {
            Vec3 n(0.0f);
            for (int k = 0; k < 3; ++k) n += m.vertices[m.indices[t * 3 + k]].normal;
            ASSERT_GT(glm::dot(winding_outward(m, t), n), 0.0f) << c.kind << " triangle " << t;
        }
    }
}

// A closed surface uses every edge once in each direction; a hole or a flipped triangle breaks
// that. Positions are compared, since flat faces do not share vertices.
TEST_P(MeshKinds, SolidsAreClosed) {
    const KindCase& c = GetParam();
    if (!c.solid) GTEST_SKIP() << "flat by design";
    const MeshData m = build_mesh(key_of(c.kind));
    auto snap = [](const Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Point = decltype(snap(Vec3()));
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t t = 0; t < m.triangle_count(); ++t)
        for (int k = 0; k < 3; ++k) ++edges[{snap(corner(m, t, k)), snap(corner(m, t, (k + 1) % 3))}];
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << c.kind;
}

// Outward winding makes the signed volume positive.
double signed_volume(const MeshData& m) {
    double v = 0.0;
    for (std::size_t t = 0; t < m.triangle_count(); ++t) {
        const Vec3 a = corner(m, t, 0), b = corner(m, t, 1), c = corner(m, t, 2);
        v += glm::dot(a, glm::cross(c, b)) / 6.0;
    }
    return v;
}

TEST_P(MeshKinds, SolidsFaceOutward) {
    const KindCase& c = GetParam();
    if (!c.solid) GTEST_SKIP() << "flat by design";
    EXPECT_GT(signed_volume(build_mesh(key_of(c.kind))), 1e-4) << c.kind;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, MeshKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(MeshVolumes, PrimitivesHoldTheirExactVolume) {
    EXPECT_NEAR(signed_volume(build_mesh(key_of("box"))), 1.0, 1e-5);
    for (int n : {3, 8, 12}) {
        // A prism over a regular n-gon of radius 0.5, height 1.
        const double area = 0.5 * n * 0.25 * std::sin(2.0 * 3.14159265358979 / n);
        EXPECT_NEAR(signed_volume(build_mesh(key_of("cylinder", n))), area, 1e-4) << n;
        EXPECT_NEAR(signed_volume(build_mesh(key_of("cone", n))), area / 3.0, 1e-4) << n;
    }
    // A fine sphere comes close to the true ball.
    EXPECT_NEAR(signed_volume(build_mesh(key_of("sphere", 48))), 4.0 / 3.0 * 3.14159265 * 0.125, 0.01);
}

TEST(MeshFlatKinds, FaceUp) {
    for (std::string_view kind : {"plane", "decal"}) {
        const MeshData m = build_mesh(key_of(kind));
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f) << kind;
        for (std::size_t t = 0; t < m.triangle_count(); ++t) EXPECT_GT(winding_outward(m, t).y, 0.0f) << kind;
    }
}

// A plane's grid has cells of at most kPlaneCellMetres where it can, and never more than the most.
TEST(MeshFlatKinds, APlanesGridFollowsItsSize) {
    struct Case {
        Vec3 size;
        std::size_t cells;
    };
    for (const Case& c : {Case{{8, 0, 8}, 1}, Case{{14, 0, 9}, 2}, Case{{35, 0, 8}, 4}, Case{{8, 0, 150}, 12},
                          Case{{400, 0, 400}, 144}, Case{{0.2f, 0, 44}, 6}}) {
        const MeshData m = build_mesh(mesh_key("plane", c.size, 0));
        EXPECT_EQ(m.triangle_count(), c.cells * 2) << c.size.x << " by " << c.size.z;
    }
}

TEST(MeshFlatKinds, ADecalHasItsSegmentsAsRows) {
    for (int rows : {3, 8, 20}) {
        const MeshData m = build_mesh(key_of("decal", rows));
        EXPECT_EQ(m.triangle_count(), static_cast<std::size_t>(rows) * 2);
        // Neighbouring rows differ in tint, so the rows show.
        EXPECT_NE(m.vertices[0].tint.r, m.vertices[4].tint.r);
    }
}

TEST(MeshKeys, KeysSayWhatTellsMeshesApart) {
    struct Case {
        const char* what;
        std::string_view kind_a;
        Vec3 size_a;
        int segments_a;
        std::string_view kind_b;
        Vec3 size_b;
        int segments_b;
        bool same;
    };
    const Case cases[] = {
        {"boxes ignore segments", "box", Vec3(1), 12, "box", Vec3(2, 1, 3), 30, true},
        {"round kinds differ by segments", "cylinder", Vec3(1), 12, "cylinder", Vec3(1), 16, false},
        {"sizes are scale, not mesh", "wheel", Vec3(1), 12, "wheel", Vec3(2, 0.5f, 2), 12, true},
        {"capsules of one proportion share", "capsule", Vec3(1, 2, 1), 12, "capsule", Vec3(0.5f, 1, 0.5f), 12, true},
        {"capsules of another do not", "capsule", Vec3(1, 2, 1), 12, "capsule", Vec3(1, 3, 1), 12, false},
        {"segments clamp high", "sphere", Vec3(1), 1000, "sphere", Vec3(1), kMaxSegments, true},
        {"segments clamp low", "cone", Vec3(1), 0, "cone", Vec3(1), kMinSegments, true},
        {"an unknown kind draws as a box", "teapot", Vec3(1), 12, "box", Vec3(1), 12, true},
        {"kinds differ", "wheel", Vec3(1), 12, "rear_wheel", Vec3(1), 12, false},
        {"planes of a like size share a grid", "plane", Vec3(14, 0, 15), 0, "plane", Vec3(20, 0, 12), 0, true},
        {"a bigger plane has a finer grid", "plane", Vec3(14, 0, 15), 0, "plane", Vec3(40, 0, 15), 0, false},
        {"the biggest planes share the finest", "plane", Vec3(400, 0, 400), 0, "plane", Vec3(900, 0, 130), 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh_key(c.kind_a, c.size_a, c.segments_a) == mesh_key(c.kind_b, c.size_b, c.segments_b), c.same) << c.what;
}

TEST(MeshKeys, ScaleTakesTheUnitMeshToTheRenderersSize) {
    struct Case {
        std::string_view kind;
        Vec3 size;
    };
    for (const Case& c : {Case{"box", {2, 3, 4}}, Case{"capsule", {0.5f, 1.8f, 0.5f}}, Case{"capsule", {1, 1, 1}},
                          Case{"tree", {3, 6, 3}}, Case{"plane", {50, 0, 50}}}) {
        const MeshKey key = mesh_key(c.kind, c.size, 12);
        Vec3 lo, hi;
        unit_bounds(key, lo, hi);
        const Vec3 drawn = (hi - lo) * mesh_scale(key, c.size);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(drawn[i], c.size[i], 1e-3f) << c.kind << " axis " << i;
    }
    // A tall capsule's ends stay round: its unit mesh has the height, not a squashed sphere.
    const MeshKey tall = mesh_key("capsule", {0.5f, 2.0f, 0.5f}, 12);
    EXPECT_NEAR(mesh_scale(tall, {0.5f, 2.0f, 0.5f}).y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace furrow
