#pragma once
// Draws the interface in screen space over the scene: the screen fader's cover, then every
// laid-out widget in order (images with their fill, texts, buttons' pressed and disabled looks,
// sliders, input fields with a caret), then the ad banners and card, then the frame-time overlay, gathered into one vertex
// buffer and drawn as runs of pictures and of glyphs. Its opaque parts may be drawn before the
// scene, which is then not shaded under them.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/view/ad_overlay_layout.hpp"
#include "render/font_atlas.hpp"
#include "render/sprite_atlas.hpp"
#include "render/ui_batch.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {

class GameObject;
class Image;
class Slider;
class InputField;
class Text;

/// What the interface shows that the scene does not hold.
struct UiExtras {
    /// The button the keyboard focus is on, drawn with a ring; null for none.
    const GameObject* focused = nullptr;
    /// The input field being typed into and what is typed so far.
    const GameObject* editing = nullptr;
    std::string_view edit_text;
    bool caret_visible = false;
    /// The screen fader's cover, drawn over the whole screen under every widget; clear for none.
    Color cover{0.0f};
    /// Lines of the frame-time overlay; none when empty.
    std::vector<std::string> overlay;
    /// The ad networks' banners and card, drawn over every widget.
    AdScreen ads;
};

class UiRenderer {
public:
    /// Loads the fonts from `font_dir` and paints the pictures (needs a current GL context).
    explicit UiRenderer(const std::filesystem::path& font_dir);

    /// Gathers the frame's interface and draws none of it, unless the glyph cache fills: then
    /// `under` draws what lies under the interface (called at most once a frame) and what was
    /// gathered is drawn over it.
    void gather(const UiLayout& layout, const UiExtras& extras, RenderStats& stats, const std::function<void()>& under);
    /// Draws the opaque parts gathered, before what lies under them (UiBatch::draw_opaque).
    void draw_opaque(RenderStats& stats) { batch_.draw_opaque(stats); }
    /// Draws the rest of what was gathered, over what lies under it.
    void finish(RenderStats& stats) { batch_.flush(stats); }

private:
    struct Look;
    Look look_of(const GameObject& object) const;
    void image(const LaidOutWidget& w, const Image& image, const Look& look, float scale);
    void radial(const Sprite& sprite, const ScreenRect& r, float fill, const Color& color);
    void slider(const LaidOutWidget& w, const Slider& slider, const Image* image, float scale);
    void input_field(const LaidOutWidget& w, const InputField& field, const UiExtras& extras, float scale);
    /// Lays out and draws text in `r`; returns the right end of the last line.
    float text(std::string_view s, FontFace face, int pixels, const Color& color, const ScreenRect& r,
               std::string_view alignment, bool wrap, bool shadow, const ScreenRect* clip = nullptr);
    void focus_ring(const ScreenRect& r, float scale);
    void overlay(const std::vector<std::string>& lines, const ScreenRect& screen, float scale);
    void ads(const AdScreen& ads, const ScreenRect& screen, float scale);

    SpriteAtlas sprites_;
    FontAtlas fonts_;
    UiBatch batch_;
    RenderStats* stats_ = nullptr;
    const std::function<void()>* under_ = nullptr;
};

}  // namespace furrow
