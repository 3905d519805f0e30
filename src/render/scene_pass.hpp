#pragma once
// What is drawn under the interface. The renderer draws one scene pass, then the interface on
// top. The 3D scene renderer (meshes from the active camera, the light, particles, decals) is a
// ScenePass; until a scene has something to show from a camera, the backdrop pass draws the sky.

#include "render/gl.hpp"

namespace furrow {

class World;

struct Viewport {
    int width = 0;  // drawable pixels
    int height = 0;
    /// The share of each side the 3D scene is shaded at before it is stretched over the
    /// viewport (1: every pixel). What is already painted (the backdrop) ignores it.
    float render_scale = 1.0f;
    /// The nearest window depth the pass may draw at: what is drawn nearer beforehand (the
    /// opaque interface) hides it, where the pass is depth_tested().
    float nearest_depth = 0.0f;
};

class ScenePass {
public:
    virtual ~ScenePass() = default;
    /// Draws into the bound framebuffer, which is cleared to `clear_colour()` and has a depth
    /// buffer; counts its draw calls into `stats`. Reads the world, never changes it.
    virtual void draw(const World& world, const Viewport& viewport, RenderStats& stats) = 0;
    /// Whether every pixel the pass shades into the bound framebuffer is depth-tested, at depths
    /// from the viewport's nearest_depth on: then what is drawn nearer before it spares its shading.
    virtual bool depth_tested(const World&, const Viewport&) const { return false; }
    /// The colour the frame is cleared to before the pass.
    virtual void clear_colour(float rgba[4]) const {
        rgba[0] = 0.53f, rgba[1] = 0.75f, rgba[2] = 0.95f, rgba[3] = 1.0f;
    }
};

}  // namespace furrow
