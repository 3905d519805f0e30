#pragma once
// An offscreen colour and depth buffer the 3D pass draws into, at a share of the screen's pixels
// (the render scale), then stretched onto the screen under the interface, which stays drawn at
// the screen's full resolution. A smaller target shades fewer pixels; the stretch is a pass over
// the whole screen of its own, free on a GPU, under a software renderer about what it saved.

#include "render/scene_pass.hpp"

namespace furrow {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// The target's size for a screen of `screen` pixels: `screen.render_scale` of each side,
    /// rounded, at least one pixel.
    static Viewport size_for(const Viewport& screen);

    /// Binds the target at `size` (made or resized as needed) as the framebuffer drawn into, sets
    /// the viewport and clears it to `rgba` and the far depth. Remembers the framebuffer bound
    /// before, which present() draws into.
    void begin(const Viewport& size, const float rgba[4]);
    /// Copies the target over the whole of `screen` in the framebuffer bound before begin(),
    /// filtered when it is smaller, and binds that framebuffer again.
    void present(const Viewport& screen);

private:
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    Viewport size_{};
    GLint previous_ = 0;
};

}  // namespace furrow
