#include "render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render_model/camera.hpp"
#include "platform/render_model/light.hpp"
#include "platform/world.hpp"

namespace furrow {

// The scene's light and the sky's colours for one frame.
struct SceneLighting {
    Vec3 to_sun{0.0f, 1.0f, 0.0f};
    Vec3 sun{1.0f};
    bool shadows = true;
    Vec3 zenith, horizon, land, sky_ambient, ground_ambient;
    float fog_density = 0.0f;
};

namespace {

// Under a software renderer the shadow lookup is the dearest part of a lit pixel, and it costs
// more the less of the map stays in the processor's caches: 512 texels of 16-bit depth (half a
// megabyte) keep soft edges some 10 cm across and cost a fifth less a frame than 1024 of 24-bit.
constexpr int kShadowSize = 512;
// The shadow map covers a ball of this radius round what the camera looks at; shadows fade out
// toward its edge. Past it nothing takes the lookup, so a tighter ball is cheaper as well as
// sharper, and the player's machine and the wheat round it stay well inside.
constexpr float kShadowRadius = 24.0f;
// Per instance: three rows of the model matrix, three rows of the normal matrix (the first's w
// says whether it receives shadows), the colour.
constexpr int kInstanceFloats = 28;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// An item some shadow may fall on is drawn once per screen rectangle (shadowed or not) while
// that draws no more triangles than this in all.
constexpr long kSplitTriangles = 6000;

// Under a software renderer every instruction per pixel counts, so the light, the fog and the
// fading of shadows toward the map's edge are worked out per vertex (the ground is a grid for
// this); a pixel only looks up the shadow map and adds the sun's share where it is lit.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tint;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_normal0;
layout(location = 7) in vec4 i_normal1;
layout(location = 8) in vec4 i_normal2;
layout(location = 9) in vec4 i_color;
uniform mat4 u_view_projection;
uniform mat4 u_shadow_matrix;
uniform vec3 u_camera;
uniform vec3 u_to_sun;
uniform vec3 u_sun;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec3 v_base;
out vec3 v_direct;
out vec3 v_shadow;
out float v_alpha;
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(i_model0, p), dot(i_model1, p), dot(i_model2, p));
    vec3 n = normalize(vec3(dot(i_normal0.xyz, a_normal), dot(i_normal1.xyz, a_normal), dot(i_normal2.xyz, a_normal)));
    vec3 albedo = a_tint.rgb * mix(vec3(1.0), i_color.rgb, a_tint.a);
    vec3 eye = world - u_camera;
    float fog = 1.0 - exp2(-dot(eye, eye) * u_fog_density);
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 direct = albedo * u_sun * (max(dot(n, u_to_sun), 0.0) * (1.0 - fog));
    // Looked up a little off the surface, so that a face does not shadow itself; shadows thin
    // out toward the edge of the map instead of stopping at a line.
    vec3 s = (u_shadow_matrix * vec4(world + n * 0.08, 1.0)).xyz;
    vec2 edge = abs(s.xy - 0.5);
    float strength = i_normal0.w * (1.0 - smoothstep(0.4, 0.5, max(edge.x, edge.y)));
    v_base = albedo * ambient * (1.0 - fog) + u_fog_color * fog + direct * (1.0 - strength);
    v_direct = direct * strength;
    v_shadow = s;
    v_alpha = i_color.a;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DShadow;
uniform sampler2DShadow u_shadow_map;
in vec3 v_base;
in vec3 v_direct;
in highp vec3 v_shadow;
in float v_alpha;
out vec4 o_color;
void main() {
    o_color = vec4(v_base + v_direct * texture(u_shadow_map, v_shadow), v_alpha);
}
)";

// What no shadow can reach: the same light without the lookup.
const char* kUnshadowedFragment = R"(#version 300 es
precision mediump float;
in vec3 v_base;
in vec3 v_direct;
in float v_alpha;
out vec4 o_color;
void main() {
    o_color = vec4(v_base + v_direct, v_alpha);
}
)";

const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
uniform mat4 u_view_projection;
void main() {
    vec4 p = vec4(a_position, 1.0);
    gl_Position = u_view_projection * vec4(dot(i_model0, p), dot(i_model1, p), dot(i_model2, p), 1.0);
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky: the cells of a grid over the screen, its corners coloured by their view ray
// (render/view/sky_grid.hpp).
const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 a_screen;
layout(location = 1) in vec3 a_color;
out vec3 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_screen, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// The sun's disc and its glow: a small square facing the camera, added onto the sky.
const char* kSunVertex = R"(#version 300 es
uniform vec4 u_rect;  // centre and half size, in normalized device coordinates
out vec2 v_corner;
void main() {
    vec2 k = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    v_corner = k;
    gl_Position = vec4(u_rect.xy + k * u_rect.zw, 1.0, 1.0);
}
)";

const char* kSunFragment = R"(#version 300 es
precision mediump float;
uniform vec3 u_sun;
in vec2 v_corner;
out vec4 o_color;
void main() {
    float d = length(v_corner);
    float glow = max(1.0 - d, 0.0);
    o_color = vec4(u_sun * (0.9 * (1.0 - smoothstep(0.2, 0.23, d)) + 0.25 * glow * glow), 1.0);
}
)";

SceneLighting lighting_of(const World& world, const Camera& camera) {
    SceneLighting l;
    if (const Light* light = sun_light(world)) {
        const Vec3 d = light->direction();
        l.to_sun = glm::length(d) > 1e-6f ? -glm::normalize(d) : kUp;
        l.sun = Vec3(light->color) * std::max(light->intensity, 0.0f);
        l.shadows = light->shadows;
    } else {
        // No light in the scene: a warm afternoon sun from behind the left shoulder.
        l.to_sun = glm::normalize(Vec3(-0.45f, 0.75f, -0.5f));
        l.sun = Vec3(1.0f, 0.95f, 0.85f);
    }
    // The camera's clear colour sets the sky: deeper overhead, paler and warmer at the horizon.
    const Vec3 base(camera.clear_color);
    l.zenith = base * Vec3(0.55f, 0.72f, 1.0f);
    l.horizon = glm::mix(base, Vec3(1.0f, 0.96f, 0.88f), 0.5f);
    l.land = glm::mix(l.horizon, Vec3(0.5f, 0.6f, 0.42f), 0.55f);
    l.sky_ambient = glm::mix(l.horizon, l.zenith, 0.5f) * 0.62f;
    l.ground_ambient = Vec3(0.42f, 0.37f, 0.28f) * 0.5f;
    // Half way into the haze at a hundred metres or half the camera's reach, whichever is nearer.
    const float half_way = std::clamp(camera.far_clip * 0.5f, 5.0f, 110.0f);
    l.fog_density = 1.0f / (half_way * half_way);
    return l;
}

void put_rows(float* out, const glm::mat4& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = m[c][r];
}

void put_item(float* out, const DrawItem& item) {
    put_rows(out, item.model);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[12 + r * 4 + c] = item.normal[c][r];
        out[12 + r * 4 + 3] = 0.0f;
    }
    out[15] = item.receive_shadows ? 1.0f : 0.0f;
    for (int c = 0; c < 4; ++c) out[24 + c] = item.color[c];
}

void set3(GLint where, const Vec3& v) { glUniform3fv(where, 1, glm::value_ptr(v)); }

}  // namespace

SceneRenderer::SceneRenderer(bool shadows) : shadows_(shadows) {
    mesh_program_ = make_program(kMeshVertex, kMeshFragment);
    unshadowed_program_ = make_program(kMeshVertex, kUnshadowedFragment);
    shadow_program_ = make_program(kShadowVertex, kShadowFragment);
    sky_program_ = make_program(kSkyVertex, kSkyFragment);
    sun_program_ = make_program(kSunVertex, kSunFragment);
    auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    const GLuint lit[2] = {unshadowed_program_, mesh_program_};
    for (int k = 0; k < 2; ++k) {
        const GLuint p = lit[k];
        mu_[k] = {at(p, "u_view_projection"), at(p, "u_shadow_matrix"), at(p, "u_camera"),
                  at(p, "u_to_sun"),          at(p, "u_sun"),           at(p, "u_sky_ambient"),
                  at(p, "u_ground_ambient"),  at(p, "u_fog_color"),     at(p, "u_fog_density"),
                  at(p, "u_shadow_map")};
    }
    shadow_view_projection_ = at(shadow_program_, "u_view_projection");
    sun_rect_ = at(sun_program_, "u_rect");
    sun_color_ = at(sun_program_, "u_sun");
    glGenBuffers(1, &instances_);

    // The sky grid's corners over the screen, in normalized device coordinates; their colours
    // and the cells drawn change with the view.
    std::vector<Vec2> corners;
    for (int j = 0; j <= SkyGrid::kRows; ++j)
        for (int i = 0; i <= SkyGrid::kColumns; ++i) corners.push_back(SkyGrid::corner(i, j));
    glGenVertexArrays(1, &sky_vao_);
    glGenBuffers(1, &sky_vertices_);
    glGenBuffers(1, &sky_colours_);
    glGenBuffers(1, &sky_indices_);
    glBindVertexArray(sky_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vec2)), corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, sky_colours_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sky_indices_);
    glBindVertexArray(0);
    glGenVertexArrays(1, &sun_vao_);

    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize);
    // Compared in the sampler; linear filtering gives a 2x2 soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_framebuffer_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    glDeleteFramebuffers(1, &shadow_framebuffer_);
    glDeleteTextures(1, &shadow_texture_);
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &sky_vertices_);
    glDeleteBuffers(1, &sky_colours_);
    glDeleteBuffers(1, &sky_indices_);
    glDeleteVertexArrays(1, &sky_vao_);
    glDeleteVertexArrays(1, &sun_vao_);
    glDeleteProgram(sun_program_);
    glDeleteProgram(mesh_program_);
    glDeleteProgram(unshadowed_program_);
    glDeleteProgram(shadow_program_);
    glDeleteProgram(sky_program_);
}

void SceneRenderer::clear_colour(float rgba[4]) const { std::copy(clear_, clear_ + 4, rgba); }

const SceneRenderer::GpuMesh& SceneRenderer::mesh(const MeshKey& key) {
    auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second;
    const MeshData data = build_mesh(key);
    GpuMesh m;
    m.index_count = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, tint)));
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, m).first->second;
}

void SceneRenderer::upload_instances() {
    instance_data_.resize((list_.items.size() + list_.casters.size()) * kInstanceFloats);
    float* out = instance_data_.data();
    for (const DrawItem& item : list_.items) put_item(out, item), out += kInstanceFloats;
    for (const DrawItem& item : list_.casters) put_item(out, item), out += kInstanceFloats;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Fresh storage each frame, so the driver never waits on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_data_.size() * sizeof(float)), instance_data_.data(),
                 GL_STREAM_DRAW);
}

void SceneRenderer::draw_batch(const Batch& batch, std::size_t base, RenderStats& stats) {
    const GpuMesh& m = mesh(batch.key.mesh);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const std::size_t offset = (base + batch.first) * kInstanceStride;
    for (GLuint a = 3; a <= 9; ++a)
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(offset + (a - 3) * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(batch.count));
    ++stats.draw_calls;
    stats.triangles += static_cast<int>(m.index_count / 3 * static_cast<GLsizei>(batch.count));
}

void SceneRenderer::draw_shadowed(const Batch& batch, const CameraView& view, const Viewport& viewport, const GLuint lit[2],
                                  int& in_use, RenderStats& stats) {
    auto use = [&](int k) {
        if (k != in_use) glUseProgram(lit[in_use = k]);
    };
    const GpuMesh& m = mesh(batch.key.mesh);
    const long triangles = m.index_count / 3;
    // Items wholly in shadowed cells or wholly out of them are drawn in runs; an item across
    // both (the ground) is drawn once per rectangle of like cells under a scissor, while those
    // repeated draws stay cheap.
    Batch run{batch.key, batch.first, 0};
    int run_program = 1;
    auto flush = [&] {
        if (run.count == 0) return;
        use(run_program);
        draw_batch(run, 0, stats);
        run.count = 0;
    };
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
        list_.reach.split(item_cells(list_.items[i], view), spans_);
        const bool whole = spans_.size() <= 1 || triangles * static_cast<long>(spans_.size()) > kSplitTriangles;
        const int program = whole && spans_.size() == 1 && !spans_[0].second ? 0 : 1;
        if (whole) {
            if (run.count > 0 && program != run_program) flush();
            if (run.count == 0) run.first = i, run_program = program;
            ++run.count;
            continue;
        }
        flush();
        glEnable(GL_SCISSOR_TEST);
        for (const auto& [r, shadowed] : spans_) {
            const int x0 = r.x0 * viewport.width / ShadowReach::kColumns, x1 = (r.x1 + 1) * viewport.width / ShadowReach::kColumns;
            const int y0 = r.y0 * viewport.height / ShadowReach::kRows, y1 = (r.y1 + 1) * viewport.height / ShadowReach::kRows;
            glScissor(x0, y0, x1 - x0, y1 - y0);
            use(shadowed ? 1 : 0);
            draw_batch({batch.key, i, 1}, 0, stats);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    flush();
}

void SceneRenderer::draw_shadow_map(const ShadowView& shadow, RenderStats& stats) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow_program_);
    glUniformMatrix4fv(shadow_view_projection_, 1, GL_FALSE, glm::value_ptr(shadow.view_projection));
    const int before = stats.draw_calls;
    for (const Batch& b : list_.caster_batches) draw_batch(b, list_.items.size(), stats);
    stats.shadow_draw_calls += stats.draw_calls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void SceneRenderer::draw_sky(const CameraView& view, const SceneLighting& light, RenderStats& stats) {
    // The opaque planes (the ground) hide the sky they lie in front of.
    grounds_.clear();
    for (const DrawItem& item : list_.items)
        if (item.key.pass == DrawPass::opaque && item.key.mesh.kind == "plane") grounds_.push_back(item.model);
    sky_.update(view, {light.zenith, light.horizon, light.land, light.to_sun, light.sun}, grounds_);
    glUseProgram(sky_program_);
    glBindVertexArray(sky_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_colours_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky_.colours().size() * sizeof(Vec3)), sky_.colours().data(),
                 GL_STREAM_DRAW);
    const std::vector<std::uint16_t>& cells = sky_.indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.size() * sizeof(std::uint16_t)), cells.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cells.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats.draw_calls;
    stats.triangles += static_cast<int>(cells.size() / 3);
    // The sun, where it is ahead of the camera and above the horizon.
    const glm::vec4 at = to_clip(view, view.position + light.to_sun * 100.0f);
    if (at.w <= 0.0f || light.to_sun.y < -0.05f || std::abs(at.x) > 1.5f || std::abs(at.y) > 1.5f) return;
    // Some eight degrees across, whatever the field of view.
    const float half = 0.14f / view.tan_half_fov;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(sun_program_);
    glUniform4f(sun_rect_, at.x, at.y, half / view.aspect, half);
    set3(sun_color_, light.sun);
    glBindVertexArray(sun_vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.draw_calls;
    stats.triangles += 2;
    glDisable(GL_BLEND);
}

bool SceneRenderer::depth_tested(const World& world, const Viewport& screen) const {
    const Viewport shaded = SceneTarget::size_for(screen);
    return active_camera(world) && shaded.width == screen.width && shaded.height == screen.height;
}

void SceneRenderer::draw(const World& world, const Viewport& screen, RenderStats& stats) {
    const Camera* camera = active_camera(world);
    if (!camera || screen.width <= 0 || screen.height <= 0) {
        backdrop_.clear_colour(clear_);
        backdrop_.draw(world, screen, stats);
        return;
    }
    // Below full scale the scene is shaded into a target of its own, then stretched over the screen.
    const Viewport viewport = SceneTarget::size_for(screen);
    const bool scaled = viewport.width != screen.width || viewport.height != screen.height;
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const CameraView view = camera_view(*camera, aspect);
    const SceneLighting light = lighting_of(world, *camera);
    clear_[0] = light.horizon.r, clear_[1] = light.horizon.g, clear_[2] = light.horizon.b, clear_[3] = 1.0f;
    const ShadowView shadow =
        shadow_view(view, -light.to_sun, std::min(kShadowRadius, view.far_clip), kShadowSize);
    // Without shadows nothing is marked for the lookup, so the map is neither drawn nor read.
    const bool shadows = shadows_ && light.shadows;
    gather_draw_list(world, view, shadows ? &shadow : nullptr, list_);
    upload_instances();

    // The shadow map is cleared to "nothing in the way" even when nothing casts.
    if (shadows) draw_shadow_map(shadow, stats);
    if (scaled) {
        target_.begin(viewport, clear_);
    } else {
        glViewport(0, 0, viewport.width, viewport.height);
        // Nearer than this lies what was drawn before the scene, which hides it.
        glDepthRangef(screen.nearest_depth, 1.0f);
    }

    // Both lit programs share their light; only the shadowed one reads the map.
    const GLuint lit[2] = {unshadowed_program_, mesh_program_};
    for (int k = 0; k < 2; ++k) {
        const MeshUniforms& u = mu_[k];
        glUseProgram(lit[k]);
        glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(view.view_projection));
        glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow.texture_matrix));
        set3(u.camera, view.position);
        set3(u.to_sun, light.to_sun);
        set3(u.sun, light.sun);
        set3(u.sky_ambient, light.sky_ambient);
        set3(u.ground_ambient, light.ground_ambient);
        set3(u.fog_color, light.horizon);
        glUniform1f(u.fog_density, light.fog_density);
        if (u.shadow_map >= 0) glUniform1i(u.shadow_map, 0);
    }
    if (shadows) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    }
    int in_use = 1;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The sky (and the sun on it) after the solid things, at the far plane and tested against
    // their depth: only the pixels it shows through are shaded, and before anything blends.
    bool sky_drawn = false;
    auto sky = [&] {
        if (sky_drawn) return;
        sky_drawn = true;
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        draw_sky(view, light, stats);
        glEnable(GL_CULL_FACE);
        in_use = -1;
    };
    for (const Batch& b : list_.batches) {
        if (b.key.pass != DrawPass::opaque) sky();
        if (b.key.pass == DrawPass::opaque) {
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        } else {
            // See-through decals and things blend over what is drawn and hide nothing behind them.
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Decals, solid or not, are pulled toward the camera so they never fight the ground.
        if (is_decal_kind(b.key.mesh.kind)) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        if (b.key.shadowed) draw_shadowed(b, view, viewport, lit, in_use, stats);
        else {
            if (in_use != 0) glUseProgram(lit[in_use = 0]);
            draw_batch(b, 0, stats);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    sky();

    ParticleLighting pl;
    pl.tint = light.sky_ambient + light.sun * 0.7f;
    pl.fog_color = light.horizon;
    pl.fog_density = light.fog_density;
    particles_.draw(world, view, pl, stats);

    stats.instances += static_cast<int>(list_.items.size());
    stats.casters += static_cast<int>(list_.casters.size());
    stats.culled += list_.culled;
    stats.particles += particles_.last_particle_count();
    stats.scene_width = viewport.width;
    stats.scene_height = viewport.height;

    // Leave the state the interface pass expects to set up for itself.
    glDepthRangef(0.0f, 1.0f);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (scaled) target_.present(screen);
}

}  // namespace furrow
