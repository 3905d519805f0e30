#pragma once
// The 3D pass: the scene from its active camera under one directional light (below full render
// scale shaded into a target of its own and stretched over the screen). The opaque meshes,
// instanced one draw per mesh kind; then a sky gradient with the sun where nothing hides it; the
// decals over the ground; the transparent meshes from far to near; the particles. With shadows on
// (render/view/shadow_setting.hpp) a small shadow map from the sun covers the ground around the
// camera, looked up only by what a shadow may fall on; fog fades the distance into the horizon.
// With no camera in the scene it leaves the screen to the backdrop (sky and farmland).
// Reads the world, never changes it.

#include <map>
#include <memory>
#include <vector>

#include "render/backdrop_pass.hpp"
#include "render/view/draw_list.hpp"
#include "render/view/sky_grid.hpp"
#include "render/particle_renderer.hpp"
#include "render/scene_pass.hpp"
#include "render/scene_target.hpp"

namespace furrow {

struct SceneLighting;

class SceneRenderer : public ScenePass {
public:
    /// Without `shadows` no shadow map is drawn and every mesh is shaded without its lookup,
    /// whatever the scene's light asks for.
    explicit SceneRenderer(bool shadows = true);
    ~SceneRenderer() override;

    void draw(const World& world, const Viewport& viewport, RenderStats& stats) override;
    /// At full render scale, with a camera: the scene is shaded straight into the framebuffer.
    bool depth_tested(const World& world, const Viewport& viewport) const override;
    void clear_colour(float rgba[4]) const override;

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei index_count = 0;
    };
    const GpuMesh& mesh(const MeshKey& key);
    void upload_instances();
    void draw_shadow_map(const ShadowView& shadow, RenderStats& stats);
    /// A batch some shadow may fall on: with the lookup only in the screen's rectangles where
    /// one may, under scissors, when the batch is cheap enough to draw more than once.
    void draw_shadowed(const Batch& batch, const CameraView& view, const Viewport& viewport, const GLuint lit[2], int& in_use,
                       RenderStats& stats);
    void draw_sky(const CameraView& view, const SceneLighting& light, RenderStats& stats);
    /// One instanced draw; `base` is where the batch's list starts in the instance buffer.
    void draw_batch(const Batch& batch, std::size_t base, RenderStats& stats);

    BackdropPass backdrop_;
    ParticleRenderer particles_;
    SceneTarget target_;
    std::map<MeshKey, GpuMesh> meshes_;
    DrawList list_;
    std::vector<float> instance_data_;
    std::vector<std::pair<CellRect, bool>> spans_;
    GLuint instances_ = 0;
    GLuint mesh_program_ = 0, unshadowed_program_ = 0, shadow_program_ = 0, sky_program_ = 0, sun_program_ = 0;
    GLuint sky_vao_ = 0, sky_vertices_ = 0, sky_colours_ = 0, sky_indices_ = 0, sun_vao_ = 0;
    SkyGrid sky_;
    std::vector<glm::mat4> grounds_;
    GLint sun_rect_ = -1, sun_color_ = -1;
    GLuint shadow_texture_ = 0, shadow_framebuffer_ = 0;
    struct MeshUniforms {
        GLint view_projection, shadow_matrix, camera, to_sun, sun, sky_ambient, ground_ambient, fog_color, fog_density,
            shadow_map;
    } mu_[2]{};  // the unshadowed program's, then the shadowed one's
    GLint shadow_view_projection_ = -1;
    float clear_[4] = {0.53f, 0.75f, 0.95f, 1.0f};
    bool shadows_ = true;
};

}  // namespace furrow
