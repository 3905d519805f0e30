#pragma once
// Screen-space triangles gathered over a frame and drawn in order: one vertex buffer for the
// whole interface, drawn as runs of pictures (from the sprite atlas), of glyphs (from the glyph
// atlas) and of flat colour, each run one draw call with a program that reads its own atlas alone
// (or none: under a software renderer a flat pixel costs a third of a looked-up one). The opaque
// flat parts are kept apart and drawn first, unblended and depth-written, then the blended parts
// in order, depth-tested, so that what an opaque part covers is not shaded
// (render/view/ui_depth.hpp); drawn before a depth-tested 3D scene, they hide that too. Parts
// of one ink join one run wherever the painter's order allows (render/view/ui_runs.hpp).

#include <vector>

#include "platform/fields.hpp"
#include "render/gl.hpp"
#include "render/view/ui_depth.hpp"
#include "render/view/ui_layout.hpp"
#include "render/view/ui_runs.hpp"

namespace furrow {

/// Which atlas a vertex samples: flat colour samples none, and its texture coordinates are unused.
/// A shadowed glyph is a glyph over its drop shadow, both read from the glyph's one texel.
enum class UiInk { sprite = 0, glyph = 1, flat = 2, shadowed_glyph = 3 };

/// Texture coordinates of a rectangle, 0..1 of the atlas, (u0, v0) at the rectangle's bottom left.
struct UvRect {
    float u0, v0, u1, v1;
};

class UiBatch {
    static constexpr int kInks = 4;

public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Starts a frame of `width` x `height` pixels with the two atlases.
    void begin(int width, int height, GLuint sprite_texture, GLuint glyph_texture);
    /// Where what follows lands on screen: positions given to quad() and triangle() are in the
    /// frame this maps to window pixels.
    void set_transform(const Affine2& t) { transform_ = t; }
    /// A rectangle, cut to `clip` (same frame) with its texture coordinates cut alike.
    void quad(const ScreenRect& r, const UvRect& uv, const Color& color, UiInk ink, const ScreenRect* clip = nullptr);
    /// A flat rectangle whose colour goes evenly from `from` at its bottom edge to `to` at its top
    /// one (`across`: from its left edge to its right one), both premultiplied; cut to `clip`
    /// with its colours cut alike.
    void shaded(const ScreenRect& r, const Color& from, const Color& to, bool across, const ScreenRect* clip = nullptr);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 uva, Vec2 uvb, Vec2 uvc, const Color& color, UiInk ink);
    /// Draws the opaque parts gathered so far, unblended, writing their depths (nearer than
    /// UiDepth::kSceneNearest); flush() then draws only the rest.
    void draw_opaque(RenderStats& stats);
    /// Draws what was gathered (nothing when empty): the opaque parts unless draw_opaque() drew
    /// them, then the blended parts in order, where no opaque part drawn later covers them.
    void flush(RenderStats& stats);

private:
    struct Vertex {
        float x, y, z, u, v;  // z: the window depth (UiDepth)
        float r, g, b, a;     // premultiplied
        float ink;
    };
    /// The depth of the next primitive; `opaque` says whether it hides what is under it.
    float depth(bool& opaque) { return depth_.next(opaque); }
    void vertex(Vec2 p, float z, Vec2 uv, const Color& premultiplied, UiInk ink);
    /// Puts the part whose vertices were just given in its run.
    void end_part(UiInk ink, bool opaque);
    /// A rectangle whose premultiplied colour goes from `from` to `to` up it (or `across` it).
    void put(const ScreenRect& r, const UvRect& uv, const Color& from, const Color& to, bool across, UiInk ink,
             const ScreenRect* clip);

    // Parts of one ink: a run is one draw with that ink's program.
    struct Run {
        UiInk ink;
        std::vector<Vertex> vertices;
        std::size_t first = 0;  // in the vertex buffer
    };
    void draw_runs(const std::vector<Run>& runs, RenderStats& stats);

    // The opaque parts, a run for each ink (they hide by depth, so any order draws them alike),
    // and the blended ones, in the runs the plan gives them.
    std::vector<Run> opaque_, blended_;
    UiRunPlan plan_;
    std::vector<Vertex> part_, uploaded_;
    float screen_size_[kInks][2] = {};  // what each program's u_screen holds
    GLuint programs_[kInks] = {};       // by ink
    GLuint vao_ = 0, vbo_ = 0;
    GLint screen_uniforms_[kInks] = {-1, -1, -1, -1};
    GLuint sprite_texture_ = 0, glyph_texture_ = 0;
    int width_ = 1, height_ = 1;
    Affine2 transform_;
    UiDepth depth_;
    bool opaque_drawn_ = false;
};

}  // namespace furrow
