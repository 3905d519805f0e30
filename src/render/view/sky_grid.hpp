#pragma once
// The sky behind the 3D scene: a grid over the screen whose corners take the colour of their view
// ray (deeper overhead, paler and warmer at the horizon, far-off land in the haze below it, the
// sun's glow), drawn as the fewest cells that shade as the whole grid does. Where the colour goes
// evenly over a block of cells (most of the sky), the block is drawn as one cell: under a software
// renderer every triangle costs, seen or hidden behind the scene. Cells that look wholly onto an
// opaque plane of the scene (the ground under the camera) are hidden by it and left out. GL-free.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math.hpp"
#include "render/view/camera_view.hpp"

namespace furrow {

struct SkyColours {
    Vec3 zenith{0.3f, 0.5f, 0.9f}, horizon{0.9f}, land{0.5f, 0.6f, 0.4f};
    Vec3 to_sun = kUp, sun{1.0f};
};

/// The sky's colour along a view ray of unit length.
Vec3 sky_colour(const Vec3& ray, const SkyColours& colours);

class SkyGrid {
public:
    static constexpr int kColumns = 24, kRows = 16;
    static constexpr int kCorners = (kColumns + 1) * (kRows + 1);

    /// Corner (i, j), 0 <= i <= kColumns from the left and 0 <= j <= kRows from the bottom, in
    /// normalized device coordinates; its index is j * (kColumns + 1) + i.
    static Vec2 corner(int i, int j);
    /// Colours the corners for the view and picks the cells, leaving out those that look wholly
    /// onto one of `grounds`: opaque planes the scene draws, each the unit square in x and z at
    /// y 0 through its matrix, seen from its upper side.
    void update(const CameraView& view, const SkyColours& colours, const std::vector<glm::mat4>& grounds = {});
    /// Each corner's colour.
    const std::vector<Vec3>& colours() const { return colours_; }
    /// The cells, two triangles each, as corner indices: together they cover the screen once.
    const std::vector<std::uint16_t>& indices() const { return indices_; }

private:
    // The block of cells from corner (i, j), `size` cells on a side.
    void add_block(int i, int j, int size);
    bool even(int i, int j, int size) const;
    const Vec3& at(int i, int j) const { return colours_[static_cast<std::size_t>(j * (kColumns + 1) + i)]; }

    std::vector<Vec3> colours_ = std::vector<Vec3>(kCorners);
    std::vector<std::uint32_t> hidden_ = std::vector<std::uint32_t>(kCorners);  // by the grounds, a bit each
    std::vector<std::uint16_t> indices_;
};

}  // namespace furrow
