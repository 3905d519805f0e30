/*
 * Gathers interface shapes as triangles in screen pixels and draws them in two passes: opaque flat
 * ones first, writing depth, then the blended ones, tested against that depth. Each shape is built
 * in part_ by vertex and moved by end_part into a run of its ink. Call begin, add the shapes, then
 * flush; draw_opaque may be called before flush, but only once every shape is added, because it
 * uploads the vertices of both passes.
 */
#include "render/ui_batch.hpp"

#include <algorithm>
#include <cstddef>

namespace furrow {
namespace {

// Pixels become clip coordinates with the origin at the bottom left: x = 400 on a screen 800 wide
// gives 0. Depth goes from 0..1 to -1..1.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_ink;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_ink;
void main() {
    gl_Position = vec4(a_position.xy / u_screen * 2.0 - 1.0, a_position.z * 2.0 - 1.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_ink = a_ink;
}
)";

// Colours are premultiplied; glyphs are coverage in the red channel. Each ink has a program of
// its own, reading one atlas: under a software renderer a pixel pays for every texture lookup
// written, taken or not, and a dialog's panel covers much of the screen.
const char* kSpriteShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_atlas, v_uv) * v_color; }
)";

const char* kGlyphShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * texture(u_atlas, v_uv).r; }
)";

// The letter (red) over its shadow (green, black at 0.45 of the letter's alpha), blended as the
// two drawn one after the other would be.
const char* kShadowedGlyphShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec2 c = texture(u_atlas, v_uv).rg;
    vec4 letter = v_color * c.r;
    o_color = letter + vec4(0.0, 0.0, 0.0, 0.45 * v_color.a * c.g) * (1.0 - letter.a);
}
)";

const char* kFlatShader = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

}  // namespace

UiBatch::UiBatch() {
    // Ordered by the numeric value of UiInk, which draw_runs uses as the index.
    const char* fragments[kInks] = {kSpriteShader, kGlyphShader, kFlatShader, kShadowedGlyphShader};
    for (int i = 0; i < kInks; ++i) {
        programs_[i] = make_program(kVertexShader, fragments[i]);
        screen_uniforms_[i] = glGetUniformLocation(programs_[i], "u_screen");
        // glUniform1i writes to the program in use, so this must come first.
        glUseProgram(programs_[i]);
        // The flat program has no atlas, so its lookup gives -1 and is skipped.
        if (GLint atlas = glGetUniformLocation(programs_[i], "u_atlas"); atlas >= 0)
            glUniform1i(atlas, i == static_cast<int>(UiInk::sprite) ? 0 : 1);  // unit 0 sprites, 1 glyphs
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Must be bound before the attributes are set: each pointer records the buffer bound at that
    // moment, and the vertex array keeps it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 1, offsetof(Vertex, ink));
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    for (GLuint p : programs_) glDeleteProgram(p);
}

void UiBatch::begin(int width, int height, GLuint sprite_texture, GLuint glyph_texture) {
    // At least 1, as the vertex shader divides by the size.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    sprite_texture_ = sprite_texture;
    glyph_texture_ = glyph_texture;
    transform_ = {};
    opaque_.clear();
    blended_.clear();
    plan_.reset();
    depth_.reset();
    opaque_drawn_ = false;
}

void UiBatch::vertex(Vec2 p, float z, Vec2 uv, const Color& c, UiInk ink) {
    // Transformed here rather than in the shader, so end_part measures bounds as they will be on
    // screen.
    if (!transform_.identity()) p = transform_.apply(p);
    part_.push_back({p.x, p.y, z, uv.x, uv.y, c.r, c.g, c.b, c.a, static_cast<float>(ink)});
}

// Moves the finished shape into a run. Opaque shapes need one run per ink, since depth settles
// what covers what; blended ones go where plan_ puts them, by ink and bounding box. part_ must
// hold at least one vertex.
void UiBatch::end_part(UiInk ink, bool opaque) {
    Run* run = nullptr;
    if (opaque) {
        for (Run& r : opaque_)
            if (r.ink == ink) run = &r;
        if (!run) run = &opaque_.emplace_back(Run{ink, {}});
    } else {
        float x0 = part_[0].x, y0 = part_[0].y, x1 = x0, y1 = y0;
        for (const Vertex& v : part_)
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        const std::size_t at = plan_.place(static_cast<int>(ink), {x0, y0, x1 - x0, y1 - y0});
        // An index equal to the size asks for a new run, so plan_ and blended_ must always be
        // reset together.
        if (at == blended_.size()) blended_.push_back(Run{ink, {}});
        run = &blended_[at];
    }
    run->vertices.insert(run->vertices.end(), part_.begin(), part_.end());
    part_.clear();
}

void UiBatch::quad(const ScreenRect& r, const UvRect& uv, const Color& color, UiInk ink, const ScreenRect* clip) {
    const Color p{color.r * color.a, color.g * color.a, color.b * color.a, color.a};
    put(r, uv, p, p, false, ink, clip);
}

void UiBatch::shaded(const ScreenRect& r, const Color& from, const Color& to, bool across, const ScreenRect* clip) {
    // The flat shader reads no texture, so the coordinates can all be zero.
    put(r, {0.0f, 0.0f, 0.0f, 0.0f}, from, to, across, UiInk::flat, clip);
}

// Clips the rectangle, works out its corner colours and adds it as two triangles. Colours arrive
// premultiplied, running from left to right when across is set, otherwise from bottom to top.
void UiBatch::put(const ScreenRect& r, const UvRect& uv, const Color& from, const Color& to, bool across, UiInk ink,
                  const ScreenRect* clip) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    float u0 = uv.u0, v0 = uv.v0, u1 = uv.u1, v1 = uv.v1;
    // The colour's share of the way from `from` to `to`, cut alike.
    float s0 = 0.0f, s1 = 1.0f;
    if (clip) {
        // Trims one axis and moves its texture range in proportion: 100 to 200 with u from 0 to 1,
        // clipped to 150 to 300, becomes 150 to 200 with u from 0.5 to 1. A range wholly outside
        // ends up reversed and is dropped below.
        auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
            float span = a1 - a0;
            if (span <= 0.0f) return;
            float n0 = std::max(a0, lo), n1 = std::min(a1, hi);
            float s0 = t0 + (t1 - t0) * (n0 - a0) / span, s1 = t0 + (t1 - t0) * (n1 - a0) / span;
            a0 = n0, a1 = n1, t0 = s0, t1 = s1;
        };
        // The cuts overwrite the sides, but the colour share has to be measured over the unclipped
        // length.
        const float x0_ = x0, x1_ = x1, y0_ = y0, y1_ = y1;
        cut(x0, x1, u0, u1, clip->x, clip->x + clip->w);
        cut(y0, y1, v0, v1, clip->y, clip->y + clip->h);
        if (across) {
            float a0 = x0_, a1 = x1_;
            cut(a0, a1, s0, s1, clip->x, clip->x + clip->w);
        } else {
            float a0 = y0_, a1 = y1_;
            cut(a0, a1, s0, s1, clip->y, clip->y + clip->h);
        }
    }
    // Leaves before depth is called, so a dropped shape takes no depth.
    if (x1 <= x0 || y1 <= y0 || (from.a <= 0.0f && to.a <= 0.0f)) return;
    // The colours at the start and the end of the way, and so at each corner.
    const Color a = from + (to - from) * s0, b = from + (to - from) * s1;
    const Color& bottom_right = across ? b : a;
    const Color& top_left = across ? a : b;
    bool opaque = ink == UiInk::flat && hides_under(a, b);
    // Asked for once per shape, so all its vertices share one depth.
    const float z = depth(opaque);
    vertex({x0, y0}, z, {u0, v0}, a, ink);
    vertex({x1, y0}, z, {u1, v0}, bottom_right, ink);
    vertex({x1, y1}, z, {u1, v1}, b, ink);
    vertex({x0, y0}, z, {u0, v0}, a, ink);
    vertex({x1, y1}, z, {u1, v1}, b, ink);
    vertex({x0, y1}, z, {u0, v1}, top_left, ink);
    end_part(ink, opaque);
}

// Unlike put, this takes a colour not yet multiplied by alpha and does no clipping.
void UiBatch::triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 uva, Vec2 uvb, Vec2 uvc, const Color& color, UiInk ink) {
    if (color.a <= 0.0f) return;
    Color p{color.r * color.a, color.g * color.a, color.b * color.a, color.a};
    bool opaque = ink == UiInk::flat && hides_under(p, p);
    const float z = depth(opaque);
    vertex(a, z, uva, p, ink);
    vertex(b, z, uvb, p, ink);
    vertex(c, z, uvc, p, ink);
    end_part(ink, opaque);
}

// Draws runs already uploaded by draw_opaque; blending and depth writes are the caller's to set.
void UiBatch::draw_runs(const std::vector<Run>& runs, RenderStats& stats) {
    if (runs.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sprite_texture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyph_texture_);
    glBindVertexArray(vao_);
    // Corners may come in either winding, so neither side is culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is not cleared in this class, so whatever it already holds also hides
    // shapes.
    glDepthFunc(GL_LESS);
    // Each run with its ink's program, told the screen's size only when it changed: under a
    // software renderer every change of program or uniform costs the next draw dearly.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (const Run& r : runs) {
        const int i = static_cast<int>(r.ink);
        glUseProgram(programs_[i]);
        if (screen_size_[i][0] != w || screen_size_[i][1] != h) {
            glUniform2f(screen_uniforms_[i], w, h);
            screen_size_[i][0] = w, screen_size_[i][1] = h;
        }
        // The offset counts vertices in the shared buffer, not bytes.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.vertices.size()));
        ++stats.draw_calls;
        stats.triangles += static_cast<int>(r.vertices.size() / 3);
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

void UiBatch::draw_opaque(RenderStats& stats) {
    // flush calls this again, so the flag keeps the opaque pass from being drawn twice.
    if (opaque_drawn_) return;
    opaque_drawn_ = true;
    // Every run in one buffer, the opaque ones first.
    uploaded_.clear();
    for (std::vector<Run>* runs : {&opaque_, &blended_})
        for (Run& r : *runs) {
            // Opaque runs of 6 and 12 vertices followed by a blended one start at 0, 6 and 18.
            r.first = uploaded_.size();
            uploaded_.insert(uploaded_.end(), r.vertices.begin(), r.vertices.end());
        }
    if (uploaded_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Vertex)), uploaded_.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    draw_runs(opaque_, stats);
}

void UiBatch::flush(RenderStats& stats) {
    draw_opaque(stats);
    glEnable(GL_BLEND);
    // Source colours already carry their alpha: 0.5 at alpha 0.5 over 0.4 gives 0.5 + 0.4 * 0.5 =
    // 0.7.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended shapes are tested but leave no depth, so they cannot hide one another; the order of
    // the runs decides how they stack.
    glDepthMask(GL_FALSE);
    draw_runs(blended_, stats);
    // Turned back on because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    // The transform, the textures and the depth counter stay, so shapes added before the next
    // begin carry on from them.
    opaque_.clear();
    blended_.clear();
    plan_.reset();
    opaque_drawn_ = false;
}

}  // namespace furrow
