#pragma once
// Draws every live particle as a soft round camera-facing quad, all systems in one blended draw
// after the scene's transparent things, lit by the scene's light and faded into its fog.

#include "render/view/billboards.hpp"
#include "render/gl.hpp"

namespace furrow {

/// The scene's light and fog as particles take them.
struct ParticleLighting {
    Vec3 tint{1.0f};  // what the light makes of a white particle
    Vec3 fog_color{0.8f, 0.87f, 0.92f};
    float fog_density = 0.0f;  // per metre squared, as the meshes use it
};

class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    /// Draws with depth test on and depth writes off; leaves blending on.
    void draw(const World& world, const CameraView& view, const ParticleLighting& light, RenderStats& stats);
    int last_particle_count() const { return billboards_.particle_count(); }

private:
    GLuint program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
    GLint view_projection_ = -1, camera_ = -1, tint_ = -1, fog_color_ = -1, fog_density_ = -1;
    Billboards billboards_;
};

}  // namespace furrow
