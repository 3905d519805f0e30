#include "render/renderer.hpp"

#include <algorithm>
#include <functional>

#include "render/scene_renderer.hpp"

namespace furrow {

Renderer::Renderer(const std::filesystem::path& asset_dir, bool shadows)
    : scene_(std::make_unique<SceneRenderer>(shadows)), ui_(asset_dir / "fonts") {}

Renderer::~Renderer() = default;

void Renderer::set_render_scale(float scale) { render_scale_ = std::clamp(scale, 0.25f, 1.0f); }

void Renderer::draw(const World& world, const Viewport& viewport, const UiLayout& layout, const UiExtras& extras) {
    stats_ = {};
    glViewport(0, 0, viewport.width, viewport.height);
    float clear[4];
    scene_->clear_colour(clear);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The interface is depth-tested over the scene, so the scene lies behind all of it.
    Viewport scene{viewport.width, viewport.height, render_scale_, UiDepth::kSceneNearest};
    bool scene_drawn = false;
    const std::function<void()> draw_scene = [&] {
        if (scene_drawn) return;
        scene_drawn = true;
        scene_->draw(world, scene, stats_);
        glViewport(0, 0, viewport.width, viewport.height);
    };
    ui_.gather(layout, extras, stats_, draw_scene);
    // The interface's opaque parts first, where the scene is depth-tested: it is not shaded under them.
    if (!scene_drawn && scene_->depth_tested(world, scene)) ui_.draw_opaque(stats_);
    draw_scene();
    ui_.finish(stats_);
}

}  // namespace furrow
