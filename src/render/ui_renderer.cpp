/*
 * Turns a laid-out widget list into batched quads and triangles for one frame. gather() is the way
 * in: it walks the widgets in layout order, hands each component to a helper that adds to batch_,
 * then adds the ads and the overlay lines, so the order of calls is the order of painting. It does
 * not flush at the end, so what is left in batch_ still has to be drawn by the caller's side.
 * stats_ and under_ are set only while gather() runs, for the glyph cache's callback, which may
 * have to draw in the middle of it.
 */
#include "render/ui_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "render/minimap_drawing.hpp"

namespace furrow {
namespace {

constexpr float kPi = 3.14159265f;

// Each network's colour, so that the player tells the served network at a glance.
Color ad_accent(const std::string& network) {
    if (network == "AdMob") return {0.26f, 0.52f, 0.96f, 1.0f};
    if (network == "AppLovin") return {0.11f, 0.63f, 0.71f, 1.0f};
    if (network == "IronSource") return {0.42f, 0.31f, 0.73f, 1.0f};
    // Any name not matched exactly above, case included, gets this green.
    return {0.16f, 0.60f, 0.33f, 1.0f};
}

// The weights add up to 1, so a grey keeps its own value: greyed() mixes towards it, and gather()
// compares it with 0.5 to choose shadowed text.
float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color greyed(const Color& c) {
    float l = luminance(c);
    // Three quarters of the way to grey, then darker and more transparent: opaque red (1, 0, 0)
    // has luminance 0.299 and becomes about (0.38, 0.18, 0.18) with alpha 0.7.
    return {glm::mix(c.r, l, 0.75f) * 0.8f, glm::mix(c.g, l, 0.75f) * 0.8f, glm::mix(c.b, l, 0.75f) * 0.8f, c.a * 0.7f};
}

}  // namespace

// How a widget is shown for the state of the button it belongs to.
struct UiRenderer::Look {
    bool pressed = false;   // its own button is held down: its picture darkens
    bool disabled = false;  // it or a parent is a button that is not interactable: it greys out
    // It or a parent carries a button, whatever that button's state; gather() then sets its text
    // in bold.
    bool in_button = false;
    Color apply(const Color& c, bool own_picture) const {
        Color out = c;
        // Only image() passes own_picture as true, so a button's text keeps its colour while the
        // button is held. Darkening comes before greying, so a button both pressed and disabled
        // shows both.
        if (pressed && own_picture) out = {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
        if (disabled) out = greyed(out);
        return out;
    }
};

UiRenderer::UiRenderer(const std::filesystem::path& font_dir) : fonts_(font_dir) {
    // A full glyph cache is emptied mid-frame: what was gathered with it is drawn first, over
    // what lies under the interface.
    fonts_.on_full([this] {
        // Null outside gather(), when there is no frame to draw and a fill needs no flush.
        if (!stats_) return;
        // Called at each fill, so the function given to gather() must hold a callable and bear
        // more than one call in a frame. It has to come before the flush, or it would paint over
        // the interface.
        if (under_) (*under_)();
        batch_.flush(*stats_);
    });
}

UiRenderer::Look UiRenderer::look_of(const GameObject& object) const {
    Look look;
    // Goes all the way to the root rather than stopping at the nearest button: one disabled button
    // anywhere above greys the object, while only a button on the object itself can make it look
    // pressed.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const Button* b = t->game_object().get_component<Button>();
        if (!b) continue;
        look.in_button = true;
        if (t == &object.transform()) look.pressed = b->pressed;
        if (!b->interactable) look.disabled = true;
    }
    return look;
}

void UiRenderer::gather(const UiLayout& layout, const UiExtras& extras, RenderStats& stats,
                        const std::function<void()>& under) {
    // These keep the addresses of the caller's arguments, so they must be set before the first
    // glyph is looked up and cleared before returning.
    stats_ = &stats;
    under_ = &under;
    batch_.begin(static_cast<int>(layout.screen.w), static_cast<int>(layout.screen.h), sprites_.texture(),
                 fonts_.texture());
    const float scale = layout.scale;
    // Gathered first, so it lies under every widget.
    if (extras.cover.a > 0.0f) batch_.quad(layout.screen, sprites_.white().uv, extras.cover, UiInk::flat);
    for (const LaidOutWidget& w : layout.widgets) {
        const GameObject& o = *w.object;
        batch_.set_transform(w.transform);
        Look look = look_of(o);
        const Image* img = o.get_component<Image>();
        // From here on a disabled image counts as none: a slider on the same object falls back to
        // its default track and tint.
        if (img && !img->enabled()) img = nullptr;
        // A slider takes over its object's image as the track, so the image is not drawn a second
        // time by itself.
        if (const Slider* s = o.get_component<Slider>()) {
            slider(w, *s, img, scale);
        } else if (img) {
            image(w, *img, look, scale);
        }
        if (&o == extras.focused) focus_ring(w.rect, scale);
        if (const InputField* f = o.get_component<InputField>(); f && f->enabled()) input_field(w, *f, extras, scale);
        if (const Minimap* m = o.get_component<Minimap>(); m && m->enabled())
            draw_minimap(batch_, sprites_.white().uv, w, *m, scale);
        if (const Text* t = o.get_component<Text>(); t && t->enabled() && !t->text.empty()) {
            // Font sizes are in reference pixels: 24 at scale 1.5 is rasterised at 36. The choice
            // of face below uses the unscaled size, so a title does not change weight when the
            // window is resized.
            int pixels = static_cast<int>(std::lround(static_cast<float>(t->font_size) * scale));
            // Titles and button labels in bold, running text in the regular face.
            FontFace face = t->font_size >= 36 || look.in_button ? FontFace::bold : FontFace::regular;
            // Light text gets a shadow, judged after the button's state is applied: a 0.6 grey
            // label has one, but greyed to 0.48 it loses it.
            Color c = look.apply(t->color, false);
            text(t->text, face, pixels, c, w.rect, t->alignment, true, luminance(c) > 0.5f);
        }
    }
    // The ads and the overlay are placed from layout.screen, so the last widget's transform must
    // not carry over to them.
    batch_.set_transform({});
    ads(extras.ads, layout.screen, scale);
    // Last, so that it stays readable over a full-screen ad. The scale is held at 1 or more, which
    // keeps its text at 15 pixels or larger in small windows.
    if (!extras.overlay.empty()) overlay(extras.overlay, layout.screen, std::max(scale, 1.0f));
    stats_ = nullptr;
    under_ = nullptr;
}

void UiRenderer::image(const LaidOutWidget& w, const Image& image, const Look& look, float scale) {
    const Sprite& sprite = image.sprite.empty() ? sprites_.white() : sprites_.get(image.sprite);
    Color c = look.apply(image.color, true);
    const ScreenRect& r = w.rect;
    float fill = image.fill_amount();
    if (image.fill_method == "horizontal") {
        // The picture is still laid out over the whole of r and only cut, not squeezed: fill 0.25
        // of a 200-pixel width shows its left 50 pixels.
        ScreenRect clip{r.x, r.y, r.w * fill, r.h};
        sprites_.draw(batch_, sprite, r, scale, c, &clip);
    } else if (image.fill_method == "vertical") {
        // With y up, this grows from the bottom edge.
        ScreenRect clip{r.x, r.y, r.w, r.h * fill};
        sprites_.draw(batch_, sprite, r, scale, c, &clip);
    } else if (image.fill_method == "radial") {
        radial(sprite, r, fill, c);
    } else {
        // Any other fill method, an empty one included, shows the whole picture and ignores the
        // fill amount.
        sprites_.draw(batch_, sprite, r, scale, c);
    }
}

// A clock-hand sweep from the top, clockwise, over `fill` of a turn; the picture stretched whole.
void UiRenderer::radial(const Sprite& s, const ScreenRect& r, float fill, const Color& color) {
    // The size checks also protect uv_at, which divides by r.w and r.h.
    if (fill <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    Vec2 centre = r.centre();
    auto uv_at = [&](Vec2 p) {
        return Vec2(s.uv.u0 + (p.x - r.x) / r.w * (s.uv.u1 - s.uv.u0),
                    s.uv.v0 + (p.y - r.y) / r.h * (s.uv.v1 - s.uv.v0));
    };
    // Where the hand at `angle` (0 up, growing clockwise) meets the rectangle's edge.
    auto edge = [&](float angle) {
        Vec2 d{std::sin(angle), std::cos(angle)};
        // Distance along the hand to the left or right side, and below it to the top or bottom;
        // the nearer one is where the hand leaves the rectangle. The 1e9 stands for a side the
        // hand runs parallel to. In a 100x60 rectangle at angle 0, tx is 1e9 and ty 30, which
        // gives the middle of the top edge.
        float tx = std::fabs(d.x) > 1e-6f ? r.w * 0.5f / std::fabs(d.x) : 1e9f;
        float ty = std::fabs(d.y) > 1e-6f ? r.h * 0.5f / std::fabs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    const float end = fill * 2.0f * kPi;
    std::vector<float> angles;
    // A fan of 7.5 degree steps, with the four corner angles added so that no triangle spans a
    // corner and cuts it off. Sorting puts the corners in their places among the steps.
    for (int k = 0; k <= 48; ++k) angles.push_back(2.0f * kPi * static_cast<float>(k) / 48.0f);
    float corner = std::atan2(r.w, r.h);  // the top right corner's angle from up
    for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner}) angles.push_back(a);
    std::sort(angles.begin(), angles.end());
    float previous = 0.0f;
    for (float a : angles) {
        // Trims the last triangle to the exact fill: 0.1 of a turn is 36 degrees, so after the
        // step at 30 the one at 37.5 is pulled back to 36.
        a = std::min(a, end);
        // Skips the opening angle 0 and any repeated angle, which would give an empty triangle.
        if (a > previous) {
            Vec2 p0 = edge(previous), p1 = edge(a);
            // p1 lies clockwise of p0, so this order winds counterclockwise with y up.
            batch_.triangle(centre, p1, p0, uv_at(centre), uv_at(p1), uv_at(p0), color, UiInk::sprite);
            previous = a;
        }
        if (a >= end) break;
    }
}

void UiRenderer::slider(const LaidOutWidget& w, const Slider& s, const Image* img, float scale) {
    const ScreenRect& r = w.rect;
    float value = s.normalized_value();
    const Sprite& track_sprite = sprites_.get(img && !img->sprite.empty() ? std::string_view(img->sprite) : "slider");
    Color tint = img ? img->color : Color(1.0f);
    // A slider the player drags has a slimmer track and a handle; a progress bar fills its rectangle.
    ScreenRect track = r;
    if (s.interactable) {
        // 42% of the height, but at least 12 reference pixels and never more than the rectangle.
        // At scale 1, a height of 40 gives 16.8, 20 gives 12 and 10 gives 10.
        float h = std::min(r.h, std::max(r.h * 0.42f, 12.0f * scale));
        track = {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
    }
    sprites_.draw(batch_, track_sprite, track, scale, tint);
    float inset = std::min(track.h * 0.18f, 4.0f * scale);
    ScreenRect inner{track.x + inset, track.y + inset, track.w - 2 * inset, track.h - 2 * inset};
    if (value > 0.0f && inner.w > 0.0f && inner.h > 0.0f) {
        ScreenRect fill = inner;
        // Never narrower than it is high, so a small value still shows: with an inner area of
        // 200x16, a value of 0.02 would be 4 pixels wide and is drawn 16 wide. Only a value of 0
        // shows no fill.
        fill.w = std::max(inner.h, inner.w * value);
        sprites_.draw(batch_, sprites_.get("slider_fill"), fill, scale, Color(1.0f));
    }
    if (s.interactable) {
        float d = r.h;
        // The handle's centre runs from one end of the track to the other, so at 0 and 1 half of
        // the handle lies outside the widget's rectangle.
        float cx = track.x + track.w * value;
        sprites_.draw(batch_, sprites_.get("slider_handle"), {cx - d * 0.5f, r.y + (r.h - d) * 0.5f, d, d}, scale,
                      Color(1.0f));
    }
}

void UiRenderer::input_field(const LaidOutWidget& w, const InputField& f, const UiExtras& extras, float scale) {
    const ScreenRect& r = w.rect;
    const GameObject& o = f.game_object();
    // An Image on the same object is the background, and gather() has already dealt with it. A
    // disabled one counts here too, and then no background is drawn.
    if (!o.get_component<Image>()) sprites_.draw(batch_, sprites_.get("input_field"), r, scale, Color(1.0f));
    bool editing = extras.editing == &o;
    // While the field is being edited, the uncommitted text is shown and f.text is left alone.
    std::string_view shown = editing ? extras.edit_text : std::string_view(f.text);
    int pixels = std::max(8, static_cast<int>(std::lround(r.h * 0.42f)));
    float pad = r.h * 0.35f;
    ScreenRect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    Color ink{0.23f, 0.16f, 0.10f, f.interactable ? 1.0f : 0.5f};
    // Clipped to the padded area, since a long line is neither wrapped nor scrolled. The returned
    // pen position is where the caret goes.
    float end = text(shown, FontFace::regular, pixels, ink, inner, "left", false, false, &inner);
    if (editing && extras.caret_visible) {
        float h = r.h * 0.55f;
        // Text longer than the field would carry the caret outside it, so it stops at the right
        // edge of the padded area.
        ScreenRect caret{std::min(end + 1.0f, inner.x + inner.w), r.y + (r.h - h) * 0.5f, std::max(2.0f, scale * 2.0f),
                         h};
        batch_.quad(caret, sprites_.white().uv, ink, UiInk::flat);
    }
}

float UiRenderer::text(std::string_view s, FontFace face, int pixels, const Color& color, const ScreenRect& r,
                       std::string_view alignment, bool wrap, bool shadow, const ScreenRect* clip) {
    // Returns the left edge, so a caller that places something after the text still gets a usable
    // position.
    if (pixels < 4 || color.a <= 0.0f) return r.x;
    std::vector<TextLine> lines = fonts_.wrap(face, pixels, s, wrap ? r.w + 0.5f : 0.0f);
    float line_h = fonts_.line_height(face, pixels);
    float asc = fonts_.ascent(face, pixels), desc = fonts_.descent(face, pixels);
    // Centres the block of lines on the middle of r: two 20-pixel lines in a rectangle from 0 to
    // 100 start at 70. A block taller than r sticks out equally above and below.
    float top = r.y + r.h * 0.5f + line_h * static_cast<float>(lines.size()) * 0.5f;
    float end = r.x;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float box_top = top - line_h * static_cast<float>(i);
        // Shares the line's spare height equally above and below the letters. With box_top 100,
        // line_h 24, ascent 15 and descent 5, the baseline is 100 - 2 - 15 = 83.
        float baseline = std::round(box_top - (line_h - (asc + desc)) * 0.5f - asc);
        float x = alignment == "left"    ? r.x
                  : alignment == "right" ? r.x + r.w - line.width
                                         : r.x + (r.w - line.width) * 0.5f;
        x = std::round(x);
        // Each glyph is one quad, its shadow under it read from the same texel.
        const UiInk ink = shadow ? UiInk::shadowed_glyph : UiInk::glyph;
        float pen = x;
        std::uint32_t previous = 0;
        // No step in the loop header: next_code_point() moves k past the bytes it reads.
        for (std::size_t k = 0; k < line.text.size();) {
            std::uint32_t cp = next_code_point(line.text, k);
            // 0 marks the start of a line, where there is no pair to kern.
            if (previous) pen += fonts_.kerning(face, pixels, previous, cp);
            // Looking up a glyph can fill the cache and run the callback set in the constructor,
            // which flushes the batch. The quad must therefore be added after this call, with the
            // coordinates it returned.
            Glyph g = fonts_.glyph(face, pixels, cp);
            if (g.width > 0) {
                // Only the drawn position is rounded, while pen keeps its fraction, so errors do
                // not add up along the line: advances of 7.4 put glyphs at 0, 7 and 15.
                float gx = std::round(pen) + static_cast<float>(g.left);
                float gy = baseline + static_cast<float>(g.top - g.height);
                ScreenRect q{gx, gy, static_cast<float>(g.width), static_cast<float>(g.height)};
                batch_.quad(q, {g.u0, g.v0, g.u1, g.v1}, color, ink, clip);
            }
            pen += g.advance;
            previous = cp;
        }
        end = pen;
    }
    // The end of the last line only, whatever the width of the lines before it.
    return end;
}

// A bright frame just outside the keyboard-focused button, under its label.
void UiRenderer::focus_ring(const ScreenRect& r, float scale) {
    float t = std::max(2.0f, 4.0f * scale), gap = std::max(1.0f, 3.0f * scale);
    // The outer edge of the frame. At scale 1, t is 4 and gap 3, so a 100x40 button at (50, 50)
    // gets a 114x54 frame at (43, 43).
    ScreenRect o{r.x - gap - t, r.y - gap - t, r.w + 2 * (gap + t), r.h + 2 * (gap + t)};
    const UvRect& uv = sprites_.white().uv;
    Color ink{1.0f, 0.92f, 0.35f, 1.0f};
    batch_.quad({o.x, o.y, o.w, t}, uv, ink, UiInk::flat);
    batch_.quad({o.x, o.y + o.h - t, o.w, t}, uv, ink, UiInk::flat);
    // The side strips stop short of the top and bottom ones, so the four do not overlap.
    batch_.quad({o.x, o.y + t, t, o.h - 2 * t}, uv, ink, UiInk::flat);
    batch_.quad({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, uv, ink, UiInk::flat);
}

void UiRenderer::overlay(const std::vector<std::string>& lines, const ScreenRect& screen, float scale) {
    int pixels = static_cast<int>(std::lround(15.0f * scale));
    float line_h = fonts_.line_height(FontFace::regular, pixels);
    float width = 0.0f;
    for (const std::string& l : lines) width = std::max(width, fonts_.measure(FontFace::regular, pixels, l));
    float pad = 8.0f * scale;
    float h = line_h * static_cast<float>(lines.size()) + 2 * pad;
    // Top left corner of the screen, pad away from both edges, and as wide as the longest line.
    ScreenRect box{pad, screen.h - h - pad, width + 2 * pad, h};
    batch_.quad(box, sprites_.white().uv, {0.0f, 0.0f, 0.0f, 0.6f}, UiInk::flat);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // y grows upwards, so each further line is placed one line height lower; i + 1 gives the
        // row's bottom edge.
        ScreenRect row{box.x + pad, box.y + box.h - pad - line_h * static_cast<float>(i + 1), width, line_h};
        text(lines[i], FontFace::regular, pixels, {0.85f, 1.0f, 0.85f, 1.0f}, row, "left", false, false);
    }
}

// The banners at the top, then a served ad over the whole screen.
void UiRenderer::ads(const AdScreen& ads, const ScreenRect& screen, float scale) {
    const UvRect& white = sprites_.white().uv;
    const Color ink{1.0f, 1.0f, 1.0f, 1.0f};
    const Color dark{0.13f, 0.14f, 0.17f, 1.0f};
    const Color grey{0.42f, 0.45f, 0.5f, 1.0f};
    const Color badge_yellow{1.0f, 0.78f, 0.16f, 1.0f};
    const Sprite& pill = sprites_.get("ad_pill");
    const Sprite& panel = sprites_.get("panel");
    // The small yellow "Ad" mark every ad carries.
    auto ad_badge = [&](const ScreenRect& r) {
        sprites_.draw(batch_, panel, r, scale * 0.3f, badge_yellow);
        text("Ad", FontFace::bold, static_cast<int>(r.h * 0.62f), dark, r, "center", false, false);
    };

    // A banner: the network's square icon with its initial, who serves it, and the placement.
    for (const AdBannerView& b : ads.banners) {
        ScreenRect r = ad_banner_rect(screen, scale);
        Color accent = ad_accent(b.network);
        float hair = std::max(1.0f, scale);
        batch_.quad(r, white, {0.86f, 0.87f, 0.9f, 1.0f}, UiInk::flat);
        // Covers all but the lowest strip of the grey quad, which stays visible as a thin line
        // under the banner.
        batch_.quad({r.x, r.y + hair, r.w, r.h - hair}, white, ink, UiInk::flat);
        float pad = 9.0f * scale;
        ScreenRect icon{r.x + pad, r.y + pad, r.h - 2 * pad, r.h - 2 * pad};
        sprites_.draw(batch_, panel, icon, scale * 0.7f, accent);
        // One byte of the name; an empty name gives an empty string here, not an error.
        text(b.network.substr(0, 1), FontFace::bold, static_cast<int>(icon.h * 0.62f), ink, icon, "center", false,
             true);
        float tx = icon.x + icon.w + 14.0f * scale, tw = r.x + r.w - pad - tx;
        ScreenRect line{tx, r.y + r.h * 0.46f, tw, r.h * 0.42f};
        text(b.network + " test ad", FontFace::bold, static_cast<int>(22.0f * scale), dark, line, "left", false, false);
        ScreenRect sub{tx, r.y + r.h * 0.12f, tw, r.h * 0.34f};
        // Clipped to the banner, as a placement name may be longer than the room beside the icon.
        text(b.placement, FontFace::regular, static_cast<int>(13.0f * scale), grey, sub, "left", false, false, &r);
        ad_badge({r.x + r.w - 34.0f * scale, r.y + r.h - 20.0f * scale, 32.0f * scale, 18.0f * scale});
    }
    if (!ads.has_card) return;

    // A served ad: the whole screen in the network's darkest shade, the ad card in the middle.
    const AdCardView& c = ads.card;
    AdCardRects r = ad_card_rects(screen, scale);
    Color accent = ad_accent(c.network);
    Color shade{accent.r * 0.22f, accent.g * 0.22f, accent.b * 0.22f, 1.0f};
    // Opaque and as large as the screen, so it hides the widgets and banners gathered before it.
    batch_.quad(screen, white, shade, UiInk::flat);
    sprites_.draw(batch_, sprites_.get("ad_shade"), screen, scale, Color(1.0f));

    // The top row: who serves it, the countdown, the close button.
    ScreenRect badge{r.label.x, r.label.y + r.label.h * 0.2f, 46.0f * scale, r.label.h * 0.6f};
    ad_badge(badge);
    ScreenRect who{badge.x + badge.w + 12.0f * scale, r.label.y, r.label.w - badge.w - 12.0f * scale, r.label.h};
    text("Advertisement  \u00b7  " + c.network, FontFace::regular, static_cast<int>(22.0f * scale),
         {1.0f, 1.0f, 1.0f, 0.8f}, who, "left", false, false, &r.label);
    sprites_.draw(batch_, pill, r.countdown, scale, {0.0f, 0.0f, 0.0f, 0.45f});
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time has run out.
    int left = std::max(0, static_cast<int>(std::ceil(c.seconds_left)));
    ScreenRect count_text = r.countdown;
    if (c.rewarded) {
        float coin = r.countdown.h * 0.7f;
        ScreenRect coin_rect{r.countdown.x + r.countdown.h * 0.3f, r.countdown.y + r.countdown.h * 0.15f, coin, coin};
        sprites_.draw(batch_, sprites_.get("coin"), coin_rect, scale, Color(1.0f));
        // Moves the text's box past the coin and keeps the same margin on the right. For a
        // countdown 40 high at scale 1, the coin is 28 wide and starts 12 in, so the text starts
        // at 12 + 28 + 4 = 44 and its box is 56 narrower.
        float after = coin_rect.x + coin_rect.w + 4.0f * scale - count_text.x;
        count_text.x += after, count_text.w -= after + r.countdown.h * 0.3f;
    }
    text((c.rewarded ? "Reward in " : "Closes in ") + std::to_string(left) + " s", FontFace::bold,
         static_cast<int>(22.0f * scale), ink, count_text, "center", false, false);
    sprites_.draw(batch_, sprites_.get("ad_close"), r.close, scale, Color(1.0f));

    // The ad: its header band in the network's colour, rounded at the top only (a plain strip
    // squares off its lower corners).
    sprites_.draw(batch_, panel, r.panel, scale, {0.97f, 0.97f, 0.98f, 1.0f});
    sprites_.draw(batch_, panel, r.header, scale, accent);
    batch_.quad({r.header.x, r.header.y, r.header.w, std::min(r.header.h * 0.5f, 24.0f * scale)}, white, accent,
                UiInk::flat);
    text(c.network, FontFace::bold, static_cast<int>(72.0f * scale), ink, r.title, "center", false, true);
    text(c.rewarded ? "Rewarded video" : "Interstitial ad", FontFace::bold, static_cast<int>(34.0f * scale), dark,
         r.kind, "center", false, false);
    std::string message = c.rewarded
                              ? "Watch the video to the end to earn your reward.\nClosing it early earns nothing."
                              : "A test ad: nothing is loaded or sent.\nThe game waits until it closes.";
    text(message, FontFace::regular, static_cast<int>(27.0f * scale), grey, r.message, "center", true, false);
    sprites_.draw(batch_, pill, r.progress, scale, {0.86f, 0.87f, 0.9f, 1.0f});
    // With 7.5 of 10 seconds left this is 0.25. An ad without a length counts as fully played,
    // which avoids dividing by zero.
    float played = c.seconds > 0.0f ? std::clamp(1.0f - c.seconds_left / c.seconds, 0.0f, 1.0f) : 1.0f;
    // A fill narrower than it is high is left out, not widened as in slider(): a 400x20 bar stays
    // empty for the first 5% of the time.
    if (float fill = r.progress.w * played; fill >= r.progress.h)
        sprites_.draw(batch_, pill, {r.progress.x, r.progress.y, fill, r.progress.h}, scale, accent);
}

}  // namespace furrow
