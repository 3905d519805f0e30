#pragma once
// One frame on screen: clear, the scene pass (the 3D world at the render scale, or the backdrop
// until there is one), then the interface and the overlay on top at the screen's full resolution.
// Where the scene is depth-tested, the interface's opaque parts are drawn before it, nearer, so
// that the scene under a dialog's panel is never shaded. Reads the world, never changes it; game
// code never calls GL.

#include <filesystem>
#include <memory>

#include "render/scene_pass.hpp"
#include "render/view/ui_layout.hpp"
#include "render/ui_renderer.hpp"

namespace furrow {

class World;

class Renderer {
public:
    /// Sets up the passes (needs a current GL context); the fonts come from `asset_dir`/fonts.
    /// Without `shadows` the 3D scene skips the shadow map.
    Renderer(const std::filesystem::path& asset_dir, bool shadows);
    ~Renderer();

    /// Replaces what is drawn under the interface (the 3D scene renderer goes here).
    void set_scene_pass(std::unique_ptr<ScenePass> pass) { scene_ = std::move(pass); }

    /// Draws the frame into the bound framebuffer, the 3D scene at `render_scale()` of each side.
    void draw(const World& world, const Viewport& viewport, const UiLayout& layout, const UiExtras& extras);
    /// The share of each side of the screen the 3D scene is shaded at, 0.25 to 1.
    float render_scale() const { return render_scale_; }
    void set_render_scale(float scale);
    /// What the last frame cost.
    const RenderStats& stats() const { return stats_; }

private:
    std::unique_ptr<ScenePass> scene_;
    UiRenderer ui_;
    RenderStats stats_;
    float render_scale_ = 1.0f;
};

}  // namespace furrow
