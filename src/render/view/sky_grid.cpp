#include "render/view/sky_grid.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace furrow {
namespace {

// A block shades as its cells do when no corner inside it is a third of a byte off.
constexpr float kSkyTolerance = 0.34f / 255.0f;
// The blocks the grid starts from, cells on a side: it splits them in four until they are even.
constexpr int kSkyBlock = 8;
static_assert(SkyGrid::kColumns % kSkyBlock == 0 && SkyGrid::kRows % kSkyBlock == 0, "the grid is whole blocks");
// A corner counts as on a ground this far inside its edges (of the unit square) and its view's
// depth range, so that the cells left out are hidden to the last pixel.
constexpr float kGroundMargin = 0.01f;

// Whether the ray from `from` along `ray` meets the ground's upper side inside its square, at a
// depth along `forward` between `near` and `far`.
bool meets(const glm::mat4& ground, const Vec3& from, const Vec3& ray, const Vec3& forward, float near, float far) {
    const Vec3 origin(ground[3]), ex(ground[0]), ez(ground[2]);
    // Its drawn side faces along ez x ex, the unit square's up turned as its triangles are.
    if (glm::dot(from - origin, glm::cross(ez, ex)) <= 0.0f) return false;
    const glm::mat3 m(ex, ez, -ray);
    if (std::abs(glm::determinant(m)) < 1e-9f) return false;
    const Vec3 uvt = glm::inverse(m) * (from - origin);
    const float depth = uvt.z * glm::dot(ray, forward), edge = 0.5f - kGroundMargin;
    return uvt.z > 0.0f && std::abs(uvt.x) < edge && std::abs(uvt.y) < edge && depth > near * (1.0f + kGroundMargin) &&
           depth < far * (1.0f - kGroundMargin);
}

}  // namespace

Vec3 sky_colour(const Vec3& r, const SkyColours& c) {
    Vec3 colour = glm::mix(c.horizon, c.zenith, std::sqrt(std::clamp(r.y, 0.0f, 1.0f)));
    // Below the horizon, far-off land in the haze.
    const float t = std::clamp(r.y / -0.12f, 0.0f, 1.0f);
    colour = glm::mix(colour, c.land, t * t * (3.0f - 2.0f * t));
    return colour + c.sun * (0.2f * std::pow(std::max(glm::dot(r, c.to_sun), 0.0f), 10.0f));
}

Vec2 SkyGrid::corner(int i, int j) {
    return {-1.0f + 2.0f * static_cast<float>(i) / kColumns, -1.0f + 2.0f * static_cast<float>(j) / kRows};
}

void SkyGrid::update(const CameraView& view, const SkyColours& colours, const std::vector<glm::mat4>& grounds) {
    const Vec3 right = view.right * (view.tan_half_fov * view.aspect), up = view.up * view.tan_half_fov;
    const std::size_t most = std::min<std::size_t>(grounds.size(), 32);
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            const Vec2 p = corner(i, j);
            const Vec3 ray = glm::normalize(view.forward + right * p.x + up * p.y);
            const std::size_t at = static_cast<std::size_t>(j * (kColumns + 1) + i);
            colours_[at] = sky_colour(ray, colours);
            hidden_[at] = 0;
            for (std::size_t g = 0; g < most; ++g)
                if (meets(grounds[g], view.position, ray, view.forward, view.near_clip, view.far_clip))
                    hidden_[at] |= 1u << g;
        }
    indices_.clear();
    for (int j = 0; j < kRows; j += kSkyBlock)
        for (int i = 0; i < kColumns; i += kSkyBlock) add_block(i, j, kSkyBlock);
}

// Whether the block's two triangles (split from its bottom right to its top left corner, as drawn)
// give every corner inside it its own colour.
bool SkyGrid::even(int i0, int j0, int size) const {
    const Vec3 &a = at(i0, j0), &b = at(i0 + size, j0), &c = at(i0 + size, j0 + size), &d = at(i0, j0 + size);
    const float s = static_cast<float>(size);
    for (int j = j0; j <= j0 + size; ++j)
        for (int i = i0; i <= i0 + size; ++i) {
            const float u = static_cast<float>(i - i0) / s, v = static_cast<float>(j - j0) / s;
            const Vec3 drawn =
                u + v <= 1.0f ? a + (b - a) * u + (d - a) * v : c + (d - c) * (1.0f - u) + (b - c) * (1.0f - v);
            const Vec3 off = glm::abs(drawn - at(i, j));
            if (std::max({off.x, off.y, off.z}) > kSkyTolerance) return false;
        }
    return true;
}

void SkyGrid::add_block(int i, int j, int size) {
    // Every point of the block looks onto a ground its four corners look onto: the ground's part
    // inside the view's depth range lands on screen as one convex shape.
    auto hidden = [&](int x, int y) { return hidden_[static_cast<std::size_t>(y * (kColumns + 1) + x)]; };
    if (hidden(i, j) & hidden(i + size, j) & hidden(i + size, j + size) & hidden(i, j + size)) return;
    if (size > 1 && !even(i, j, size)) {
        const int half = size / 2;
        add_block(i, j, half);
        add_block(i + half, j, half);
        add_block(i, j + half, half);
        add_block(i + half, j + half, half);
        return;
    }
    auto index = [](int x, int y) { return static_cast<std::uint16_t>(y * (kColumns + 1) + x); };
    const std::uint16_t a = index(i, j), b = index(i + size, j), c = index(i + size, j + size), d = index(i, j + size);
    indices_.insert(indices_.end(), {a, b, d, b, c, d});
}

}  // namespace furrow
