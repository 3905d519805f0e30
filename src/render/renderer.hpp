#pragma once
// One frame on screen: clear, the scene pass (the 3D world, or the backdrop until there is one),
// then the interface and the overlay on top. Reads the world, never changes it; game code never
// calls GL.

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
    explicit Renderer(const std::filesystem::path& asset_dir);
    ~Renderer();

    /// Replaces what is drawn under the interface (the 3D scene renderer goes here).
    void set_scene_pass(std::unique_ptr<ScenePass> pass) { scene_ = std::move(pass); }

    /// Draws the frame into the bound framebuffer.
    void draw(const World& world, const Viewport& viewport, const UiLayout& layout, const UiExtras& extras);
    /// What the last frame cost.
    const RenderStats& stats() const { return stats_; }

private:
    std::unique_ptr<ScenePass> scene_;
    UiRenderer ui_;
    RenderStats stats_;
};

}  // namespace furrow
