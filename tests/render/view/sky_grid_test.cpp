// The sky grid: whatever the view, its cells cover every cell of the grid once, and drawn as two
// triangles each they give every corner of the grid its own colour, to a third of a byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "render/view/sky_grid.hpp"

namespace furrow {
namespace {

constexpr int kW = SkyGrid::kColumns + 1;

// The colour the drawn triangles give the grid's corner (i, j), or nothing when no cell covers it
// from inside or on its edge; counts how many cells cover each grid cell.
struct Drawn {
    std::vector<int> cover = std::vector<int>(SkyGrid::kColumns * SkyGrid::kRows, 0);
    float worst = 0.0f;
};

Drawn draw(const SkyGrid& grid) {
    Drawn d;
    const auto& idx = grid.indices();
    const auto& col = grid.colours();
    for (std::size_t t = 0; t + 5 < idx.size() + 0; t += 6) {
        // Each cell is a, b, d then b, c, d: bottom left, bottom right, top right, top left.
        const int a = idx[t], b = idx[t + 1], c = idx[t + 4], top_left = idx[t + 2];
        const int i0 = a % kW, j0 = a / kW, i1 = c % kW, j1 = c / kW;
        EXPECT_EQ(b, j0 * kW + i1);
        EXPECT_EQ(top_left, j1 * kW + i0);
        EXPECT_EQ(idx[t + 3], b);
        EXPECT_EQ(idx[t + 5], top_left);
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) ++d.cover[static_cast<std::size_t>(j * SkyGrid::kColumns + i)];
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const float u = static_cast<float>(i - i0) / static_cast<float>(i1 - i0);
                const float v = static_cast<float>(j - j0) / static_cast<float>(j1 - j0);
                const Vec3 &ca = col[static_cast<std::size_t>(a)], &cb = col[static_cast<std::size_t>(b)],
                           &cc = col[static_cast<std::size_t>(c)], &cd = col[static_cast<std::size_t>(top_left)];
                const Vec3 shaded = u + v <= 1.0f ? ca + (cb - ca) * u + (cd - ca) * v
                                                  : cc + (cd - cc) * (1.0f - u) + (cb - cc) * (1.0f - v);
                const Vec3 off = glm::abs(shaded - col[static_cast<std::size_t>(j * kW + i)]);
                d.worst = std::max({d.worst, off.x, off.y, off.z});
            }
    }
    return d;
}

CameraView looking(float pitch_degrees, float yaw_degrees, float height = 2.0f) {
    const Quat q = glm::angleAxis(glm::radians(yaw_degrees), kUp) * glm::angleAxis(glm::radians(pitch_degrees), kRight);
    return make_camera_view(Vec3(0.0f, height, 0.0f), q, 60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
}

TEST(SkyGrid, CellsCoverTheGridOnceAndShadeAsItsCorners) {
    SkyColours colours;
    colours.to_sun = glm::normalize(Vec3(-0.45f, 0.35f, 0.8f));
    for (float pitch : {-60.0f, -20.0f, 0.0f, 10.0f, 45.0f, 85.0f})
        for (float yaw : {0.0f, 30.0f, 180.0f}) {
            SkyGrid grid;
            grid.update(looking(pitch, yaw), colours);
            const Drawn d = draw(grid);
            for (int n : d.cover) ASSERT_EQ(n, 1) << "pitch " << pitch << " yaw " << yaw;
            EXPECT_LE(d.worst, 0.34f / 255.0f + 1e-6f) << "pitch " << pitch << " yaw " << yaw;
        }
}

TEST(SkyGrid, AnEvenSkyIsFewCellsAndTheHorizonAndSunAreFine) {
    SkyColours colours;
    colours.to_sun = glm::normalize(Vec3(0.0f, 0.2f, 1.0f));  // ahead, low
    SkyGrid grid;
    grid.update(looking(0.0f, 0.0f), colours);
    const std::size_t cells = grid.indices().size() / 6;
    EXPECT_LT(cells, static_cast<std::size_t>(SkyGrid::kColumns * SkyGrid::kRows));
    EXPECT_GT(cells, 6u);  // the horizon across the middle and the sun's glow keep small cells
    // Every corner's colour is the sky's along its own ray.
    const CameraView view = looking(0.0f, 0.0f);
    const Vec2 p = SkyGrid::corner(12, 8);
    const Vec3 ray = glm::normalize(view.forward + view.right * (view.tan_half_fov * view.aspect * p.x) +
                                    view.up * (view.tan_half_fov * p.y));
    const Vec3 want = sky_colour(ray, colours), got = grid.colours()[8 * kW + 12];
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// A ground 400 m across under the camera, as the draw list gives its matrix.
const glm::mat4 kGround = glm::scale(glm::mat4(1.0f), Vec3(400.0f, 1.0f, 400.0f));

// Whether the screen point (normalized device coordinates) looks onto the ground within the view.
bool on_ground(const CameraView& view, Vec2 p) {
    const Vec3 ray =
        view.forward + view.right * (view.tan_half_fov * view.aspect * p.x) + view.up * (view.tan_half_fov * p.y);
    if (ray.y >= 0.0f) return false;
    const float t = -view.position.y / ray.y;
    const Vec3 hit = view.position + ray * t;
    const float depth = glm::dot(hit - view.position, view.forward);
    return std::abs(hit.x) < 200.0f && std::abs(hit.z) < 200.0f && depth > view.near_clip && depth < view.far_clip;
}

TEST(SkyGrid, OnlyCellsLookingWhollyOntoTheGroundAreLeftOut) {
    for (float pitch : {-40.0f, -10.0f, 0.0f, 20.0f, 70.0f}) {  // up to down
        const CameraView view = looking(pitch, 30.0f);
        SkyGrid grid;
        grid.update(view, SkyColours{}, {kGround});
        const Drawn d = draw(grid);
        int left_out = 0;
        for (int j = 0; j < SkyGrid::kRows; ++j)
            for (int i = 0; i < SkyGrid::kColumns; ++i) {
                const int n = d.cover[static_cast<std::size_t>(j * SkyGrid::kColumns + i)];
                ASSERT_LE(n, 1) << "pitch " << pitch;
                if (n == 1) continue;
                ++left_out;
                const Vec2 a = SkyGrid::corner(i, j), b = SkyGrid::corner(i + 1, j + 1);
                for (float u : {0.0f, 0.3f, 0.7f, 1.0f})
                    for (float v : {0.0f, 0.5f, 1.0f})
                        ASSERT_TRUE(on_ground(view, a + (b - a) * Vec2(u, v)))
                            << "pitch " << pitch << " cell " << i << ", " << j;
            }
        if (pitch >= 0.0f) {
            EXPECT_GT(left_out, 0) << "pitch " << pitch;  // level or down: the ground fills the lower screen
        }
        EXPECT_LE(d.worst, 0.34f / 255.0f + 1e-6f);
    }
    // From below, or past the ground's reach, the sky is drawn whole.
    for (const CameraView& view : {looking(-10.0f, 0.0f, -2.0f), looking(10.0f, 0.0f, 300.0f)}) {
        SkyGrid grid;
        grid.update(view, SkyColours{}, {kGround});
        for (int n : draw(grid).cover) ASSERT_EQ(n, 1);
    }
}

}  // namespace
}  // namespace furrow
