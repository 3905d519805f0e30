/*
 * Paints a procedural landscape with a fragment shader, keeps it in a texture and copies it into
 * whatever framebuffer the caller has bound. draw compares the asked size with painted_ and calls
 * paint when they differ; paint renders into texture_ through framebuffer_ and records the new
 * size. draw then blits from that framebuffer, so paint has to put the caller's binding back
 * before it returns. Construction, drawing and destruction all need the GL context to be current.
 */
#include "render/backdrop_pass.hpp"

namespace furrow {
namespace {

// One triangle that covers the screen; positions come from the vertex index.
const char* kFullScreen = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Works in units of the picture's height: y runs from 0 at the bottom to 1 at the top, and x is
// centred on 0 and scaled by the aspect, so circles stay round at any shape. At 1280 by 720, x
// spans about -0.89 to 0.89 and px is 1/720. Layers go on from back to front, each mixed over the
// last, so their order decides what hides what. On the fields, distance is 0.09 divided by the
// drop below the ground line: 0.05 below gives 1.8, and 0.45 below gives 0.2.
const char* kPaint = R"(#version 300 es
precision highp float;
uniform vec2 u_size;
in vec2 v_uv;
out vec4 o_color;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// A fluffy cloud: a few round puffs on a flat base; 0..1 coverage.
float cloud(vec2 p, vec2 c, float s) {
    float k = 0.0;
    k = max(k, smoothstep(0.050 * s, 0.044 * s, length(p - c)));
    k = max(k, smoothstep(0.036 * s, 0.030 * s, length(p - c - vec2(-0.055, -0.012) * s)));
    k = max(k, smoothstep(0.040 * s, 0.034 * s, length(p - c - vec2(0.058, -0.008) * s)));
    k = max(k, smoothstep(0.026 * s, 0.020 * s, length(p - c - vec2(0.100, -0.020) * s)));
    return k * smoothstep(c.y - 0.034 * s, c.y - 0.026 * s, p.y);
}

void main() {
    float aspect = u_size.x / u_size.y;
    vec2 p = vec2((v_uv.x - 0.5) * aspect, v_uv.y);
    float px = 1.0 / u_size.y;  // one pixel in these units
    const float horizon = 0.50;
    // Sky: deep blue above, pale at the horizon, a warm sun, a few clouds.
    float up = clamp((p.y - horizon) / (1.0 - horizon), 0.0, 1.0);
    vec3 col = mix(vec3(0.78, 0.90, 0.98), vec3(0.24, 0.54, 0.90), pow(up, 0.7));
    vec2 sun = vec2(0.34 * aspect, 0.84);
    float ds = length(p - sun);
    col += vec3(1.0, 0.80, 0.45) * 0.30 * exp(-ds * 9.0);
    col = mix(col, vec3(1.0, 0.98, 0.86), smoothstep(0.050, 0.050 - 2.0 * px, ds));
    col = mix(col, vec3(1.0), 0.92 * cloud(p, vec2(-0.62 * aspect, 0.86), 1.2));
    col = mix(col, vec3(1.0), 0.88 * cloud(p, vec2(-0.18 * aspect, 0.74), 0.9));
    col = mix(col, vec3(1.0), 0.90 * cloud(p, vec2(0.12 * aspect, 0.93), 1.0));
    col = mix(col, vec3(1.0), 0.85 * cloud(p, vec2(0.62 * aspect, 0.70), 0.8));
    // Far hills, bluish with distance, topped by a line of round trees.
    float far = horizon + 0.045 + 0.022 * sin(p.x * 2.1 + 1.2) + 0.010 * sin(p.x * 5.3 + 0.3);
    vec3 hills = vec3(0.45, 0.63, 0.52);
    float cell = floor(p.x * 34.0);
    for (float k = -1.0; k <= 1.0; k += 1.0) {
        float id = cell + k;
        float tx = (id + 0.5 + (hash(vec2(id, 1.0)) - 0.5) * 0.6) / 34.0;
        float ridge = horizon + 0.045 + 0.022 * sin(tx * 2.1 + 1.2) + 0.010 * sin(tx * 5.3 + 0.3);
        float r = 0.010 + 0.008 * hash(vec2(id, 2.0));
        if (hash(vec2(id, 3.0)) > 0.35)
            col = mix(col, vec3(0.23, 0.42, 0.27), smoothstep(r, r - 1.5 * px, length(p - vec2(tx, ridge + r * 0.4))));
    }
    col = mix(col, hills, smoothstep(far + px, far - px, p.y));
    float near = horizon + 0.012 * sin(p.x * 3.3 + 0.4) + 0.006;
    col = mix(col, vec3(0.44, 0.66, 0.32), smoothstep(near + px, near - px, p.y));
    // Fields on flat ground seen from a little above: a patchwork, each with its rows.
    float ground = near - 0.006;
    if (p.y < ground) {
        const float height = 0.09;
        float z = height / (ground - p.y);             // distance
        vec2 w = vec2(p.x * z, z);                     // position on the ground
        vec2 size = vec2(0.22, 0.35);
        vec2 id = floor(w / size + vec2(0.5, 0.0));
        vec2 f = fract(w / size + vec2(0.5, 0.0));
        float kind = hash(id);
        vec3 crop = kind < 0.30 ? vec3(0.90, 0.74, 0.30)    // ripe wheat
                  : kind < 0.55 ? vec3(0.40, 0.66, 0.25)    // young green
                  : kind < 0.80 ? vec3(0.55, 0.37, 0.21)    // ploughed soil
                  :               vec3(0.62, 0.78, 0.30);   // meadow
        float along_x = step(0.5, hash(id + 7.0));
        // Row spacing on screen in pixels; rows closer than a few pixels blend into one colour.
        float spacing = size.x / 14.0;
        float screen_gap = along_x > 0.5 ? spacing / z / px : spacing * height / (z * z) / px;
        float rows = 0.5 + 0.5 * sin((along_x > 0.5 ? w.x : w.y) / spacing * 6.2832);
        float fade = clamp(screen_gap / 3.0 - 0.6, 0.0, 1.0);
        col = mix(crop * 1.05, crop * 0.72, mix(0.5, rows, fade));
        // Hedges between the fields.
        float edge_x = min(f.x, 1.0 - f.x) * size.x / z / px;
        float edge_y = min(f.y, 1.0 - f.y) * size.y * height / (z * z) / px;
        col = mix(vec3(0.22, 0.40, 0.18), col, smoothstep(0.6, 1.8, min(edge_x, edge_y) + 0.6 / max(z, 0.5)));
        col = mix(col, vec3(0.70, 0.82, 0.80), clamp((z - 0.6) * 0.12, 0.0, 0.45));  // haze far away
    }
    o_color = vec4(col, 1.0);
}
)";

}  // namespace

// The texture and framebuffer wait for paint, since no size is known yet. The vertex array gets no
// attributes: the vertex shader builds its positions from gl_VertexID.
BackdropPass::BackdropPass() {
    paint_program_ = make_program(kFullScreen, kPaint);
    size_uniform_ = glGetUniformLocation(paint_program_, "u_size");
    glGenVertexArrays(1, &vao_);
}

// GL ignores the name 0 in the delete calls, so this also holds when paint has never run and the
// texture and framebuffer were not made.
BackdropPass::~BackdropPass() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(paint_program_);
}

// Expects a positive size, which draw has checked. It restores the framebuffer binding but leaves
// its viewport, program, vertex array and texture set.
void BackdropPass::paint(const Viewport& v, RenderStats& stats) {
    // A texture name of 0 means neither object exists yet; later repaints reuse both names.
    if (!texture_) {
        glGenTextures(1, &texture_);
        glGenFramebuffers(1, &framebuffer_);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Gives the same texture new storage at the new size. The contents start undefined, which does
    // no harm because the triangle writes every pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, v.width, v.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has just the one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The caller may be drawing into a framebuffer of its own, so the binding is read back rather
    // than taken to be 0.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glViewport(0, 0, v.width, v.height);
    glUseProgram(paint_program_);
    glUniform2f(size_uniform_, static_cast<float>(v.width), static_cast<float>(v.height));
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3) in clip space, so the screen's square
    // lies wholly inside the triangle.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.draw_calls;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    painted_ = v;
}

void BackdropPass::draw(const World&, const Viewport& v, RenderStats& stats) {
    // An empty window leaves painted_ alone, so coming back to the former size needs no repaint.
    if (v.width <= 0 || v.height <= 0) return;
    // Size is the one thing that triggers a repaint; the world plays no part. A frame that
    // repaints counts two draw calls, the painting and the copy.
    if (v.width != painted_.width || v.height != painted_.height) paint(v, stats);
    // A straight copy of the painting: the software renderer moves the pixels without shading them,
    // a tenth cheaper a frame than drawing the texture over the screen.
    GLint target = 0;
    // Has to follow paint, which rebinds framebuffers for its own use. Only the read side is
    // switched below, so the blit still writes to the caller's target.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Equal rectangles mean no scaling. The copy replaces the colour already there, so anything
    // meant to lie on top must be drawn afterwards.
    glBlitFramebuffer(0, 0, v.width, v.height, 0, 0, v.width, v.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the read binding equal to the draw binding, whatever it was before.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    ++stats.draw_calls;
}

}  // namespace furrow
