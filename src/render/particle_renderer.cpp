/*
 * Draws the world's particles as blended quads from one vertex buffer and one index buffer. A draw
 * gathers billboards on the CPU, uploads them whole, sets the uniforms and issues a single indexed
 * call. The gathered billboards stay in a member, where the particle count is read afterwards. The
 * pass belongs after the opaque scene, whose depth it tests against, and it leaves depth writes
 * off for the caller to restore.
 */
#include "render/particle_renderer.hpp"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace furrow {
namespace {

// Fog grows with squared distance: at density 0.0001 a particle 100 metres from the camera gets 1
// - 2^-1, half fog colour. Alpha is left unfogged.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_tint;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 eye = a_position - u_camera;
    float fog = 1.0 - exp2(-dot(eye, eye) * u_fog_density);
    v_color = vec4(mix(a_color.rgb * u_tint, u_fog_color, fog), a_color.a);
    v_corner = a_corner;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// As r is a squared distance, full alpha holds out to about 0.45 of the radius and half remains at
// about 0.77.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    // A soft round puff: solid in the middle, fading to nothing at the quad's inscribed circle.
    float r = dot(v_corner, v_corner);
    float a = v_color.a * (1.0 - smoothstep(0.2, 1.0, r));
    if (a < 0.004) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

}  // namespace

ParticleRenderer::ParticleRenderer() {
    program_ = make_program(kVertex, kFragment);
    view_projection_ = glGetUniformLocation(program_, "u_view_projection");
    camera_ = glGetUniformLocation(program_, "u_camera");
    tint_ = glGetUniformLocation(program_, "u_tint");
    fog_color_ = glGetUniformLocation(program_, "u_fog_color");
    fog_density_ = glGetUniformLocation(program_, "u_fog_density");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array object records this binding, so draw can upload indices without binding the
    // buffer again; the array buffer binding is not recorded and has to be repeated there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void ParticleRenderer::draw(const World& world, const CameraView& view, const ParticleLighting& light, RenderStats& stats) {
    gather_billboards(world, view, billboards_);
    // With nothing to draw, blending, depth and culling stay as the caller set them.
    if (billboards_.indices.empty()) return;
    glBindVertexArray(vao_);
    // Fresh storage each frame, so the driver never waits on last frame's draw.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboards_.vertices.size() * sizeof(BillboardVertex)),
                 billboards_.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboards_.indices.size() * sizeof(std::uint32_t)),
                 billboards_.indices.data(), GL_STREAM_DRAW);
    glUseProgram(program_);
    glUniformMatrix4fv(view_projection_, 1, GL_FALSE, glm::value_ptr(view.view_projection));
    glUniform3fv(camera_, 1, glm::value_ptr(view.position));
    glUniform3fv(tint_, 1, glm::value_ptr(light.tint));
    glUniform3fv(fog_color_, 1, glm::value_ptr(light.fog_color));
    glUniform1f(fog_density_, light.fog_density);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Overlapping puffs must blend, not hide one another. A depth clear also obeys this mask, so
    // it has to be on again before the next one.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(billboards_.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    stats.triangles += static_cast<int>(billboards_.indices.size() / 3);
    // Unbinding keeps later index buffer binds from replacing the one recorded here.
    glBindVertexArray(0);
}

}  // namespace furrow
