// Screen-space layout: the scale of the reference screen, where a Rect lands in its parent for
// anchors, pivots and offsets, the HUD at other aspect ratios, drawing order, and turned widgets.

#include "render/view/ui_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "render/view/widget_tree.hpp"

namespace furrow {
namespace {

using test::RectPlace;

struct ScaleCase {
    float width, height, scale;
};

TEST(UiLayout, ReferenceScreenScalesByTheSideThatLimitsIt) {
    const ScaleCase cases[] = {
        {1280, 720, 1.0f},     // the reference itself
        {2560, 1440, 2.0f},    // same shape, twice the pixels
        {2400, 1080, 1.5f},    // a wide phone: the height limits
        {1024, 768, 0.8f},     // 4:3: the width limits, so the reference screen still fits
        {720, 1280, 0.5625f},  // held upright
        {0, 720, 0.0f},
    };
    for (const ScaleCase& c : cases)
        EXPECT_FLOAT_EQ(reference_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

struct PlaceCase {
    const char* what;
    RectPlace place;
    ScreenRect parent;
    float scale;
    ScreenRect expected;
};

TEST(UiLayout, RectLandsByAnchorsPivotOffsetAndSize) {
    const ScreenRect screen{0, 0, 1280, 720};
    const PlaceCase cases[] = {
        {"centred", {}, screen, 1, {590, 310, 100, 100}},
        {"centred, moved up",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {900, 120}},
         screen,
         1,
         {190, 520, 900, 120}},
        {"top right corner, pivot in the middle",
         {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-250, -50}, {60, 60}},
         screen,
         1,
         {1000, 640, 60, 60}},
        {"bottom left pivot at the bottom left anchor",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}},
         screen,
         1,
         {10, 20, 50, 40}},
        {"top right pivot at the top right anchor",
         {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 40}},
         screen,
         1,
         {1230, 680, 50, 40}},
        {"stretched over the parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, screen, 1, screen},
        {"stretched, 10 in from each side",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         screen,
         1,
         {10, 10, 1260, 700}},
        {"stretched across, fixed height at the top",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}},
         screen,
         1,
         {0, 640, 1280, 80}},
        {"twice the pixels: offset and size double",
         {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-250, -50}, {60, 60}},
         {0, 0, 2560, 1440},
         2,
         {2000, 1280, 120, 120}},
        {"inside a parent away from the origin",
         {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}},
         {100, 200, 300, 300},
         1,
         {105, 205, 10, 10}},
        {"anchors spanning the parent's right half",
         {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         {100, 200, 300, 300},
         1,
         {250, 200, 150, 300}},
    };
    for (const PlaceCase& c : cases) {
        Rect r;
        r.anchor_min = c.place.anchor_min;
        r.anchor_max = c.place.anchor_max;
        r.pivot = c.place.pivot;
        r.offset = c.place.offset;
        r.size = c.place.size;
        ScreenRect got = place_rect(r, c.parent, c.scale);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(got.w, c.expected.w) << c.what;
        EXPECT_FLOAT_EQ(got.h, c.expected.h) << c.what;
    }
}

class UiLayoutScene : public ::testing::Test {
protected:
    void SetUp() override { log_set_echo(false); }
    World world;
};

// The level HUD's shape: a coin in the top right corner, a pause button in the top left, a dialog
// in the middle. At every aspect ratio they stay on screen, the corners keep their distance from
// their corners in reference pixels, and the dialog fits whole.
TEST_F(UiLayoutScene, HudFitsEveryAspectRatio) {
    GameObject* c = test::canvas(world, "Canvas");
    GameObject* coin = test::widget(world, "Coin", c, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-250, -50}, {60, 60}});
    GameObject* pause = test::widget(world, "Pause", c, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {60, -50}, {90, 90}});
    GameObject* dialog =
        test::widget(world, "Dialog", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 520}});
    const Vec2 windows[] = {{1280, 720}, {2400, 1080}, {1920, 1440}, {1024, 768},
                            {800, 600},  {3200, 1440}, {720, 1280}};
    for (Vec2 size : windows) {
        UiLayout layout = lay_out_ui(world, size.x, size.y);
        float s = layout.scale;
        auto inside = [&](GameObject* o) {
            const LaidOutWidget* w = layout.find(*o);
            ASSERT_NE(w, nullptr);
            EXPECT_GE(w->rect.x, -0.01f) << o->name() << " at " << size.x << "x" << size.y;
            EXPECT_GE(w->rect.y, -0.01f) << o->name() << " at " << size.x << "x" << size.y;
            EXPECT_LE(w->rect.x + w->rect.w, size.x + 0.01f) << o->name() << " at " << size.x << "x" << size.y;
            EXPECT_LE(w->rect.y + w->rect.h, size.y + 0.01f) << o->name() << " at " << size.x << "x" << size.y;
        };
        inside(coin);
        inside(pause);
        inside(dialog);
        Vec2 coin_centre = layout.find(*coin)->rect.centre();
        EXPECT_NEAR((size.x - coin_centre.x) / s, 250.0f, 0.01f) << size.x << "x" << size.y;
        EXPECT_NEAR((size.y - coin_centre.y) / s, 50.0f, 0.01f) << size.x << "x" << size.y;
        EXPECT_NEAR(layout.find(*pause)->rect.centre().x / s, 60.0f, 0.01f) << size.x << "x" << size.y;
        EXPECT_NEAR(layout.find(*dialog)->rect.w / s, 760.0f, 0.01f);
    }
}

std::vector<std::string> names(const UiLayout& layout) {
    std::vector<std::string> out;
    for (const LaidOutWidget& w : layout.widgets) out.push_back(w.object->name());
    return out;
}

TEST_F(UiLayoutScene, CanvasesDrawBySortOrderThenTreeOrderAndSkipWhatIsHidden) {
    GameObject* top = test::canvas(world, "Top", 5);
    test::widget(world, "TopChild", top);
    GameObject* hud = test::canvas(world, "Hud", 0);
    GameObject* panel = test::widget(world, "Panel", hud);
    test::widget(world, "PanelLabel", panel);
    test::widget(world, "Hidden", hud)->set_active(false);
    test::widget(world, "Last", hud);
    GameObject* off = test::canvas(world, "Off", 1);
    test::widget(world, "OffChild", off);
    off->get_component<Canvas>()->set_enabled(false);
    GameObject* nested = test::canvas(world, "Nested", 9);
    nested->transform().set_parent(&panel->transform(), false);

    UiLayout layout = lay_out_ui(world, 1280, 720);
    EXPECT_EQ(names(layout),
              (std::vector<std::string>{"Hud", "Panel", "PanelLabel", "Nested", "Last", "Top", "TopChild"}));
}

TEST_F(UiLayoutScene, ObjectWithoutRectFillsItsParentAndRootCanvasFillsTheWindow) {
    GameObject* c = test::canvas(world, "Canvas");
    c->add_component<Rect>()->size = {50, 50};  // a root canvas ignores its own Rect
    GameObject* box = test::widget(world, "Box", c, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 80}});
    GameObject* group = world.create("Group", &box->transform());
    UiLayout layout = lay_out_ui(world, 2560, 1440);
    const ScreenRect& root = layout.find(*c)->rect;
    EXPECT_FLOAT_EQ(root.w, 2560);
    EXPECT_FLOAT_EQ(root.h, 1440);
    const ScreenRect& g = layout.find(*group)->rect;
    EXPECT_FLOAT_EQ(g.x, 200);
    EXPECT_FLOAT_EQ(g.y, 200);
    EXPECT_FLOAT_EQ(g.w, 400);
    EXPECT_FLOAT_EQ(g.h, 160);
}

// A picture turned about the view axis (the steering wheel's) turns its children with it, about
// its pivot: a long bar turned a quarter counter-clockwise stands upright.
TEST_F(UiLayoutScene, TurnedWidgetsTurnTheirChildrenAboutThePivot) {
    GameObject* c = test::canvas(world, "Canvas");
    GameObject* wheel = test::widget(world, "Wheel", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}});
    GameObject* tip = test::widget(world, "Tip", wheel, {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    wheel->transform().set_local_euler_angles({0, 0, 90});
    UiLayout layout = lay_out_ui(world, 1280, 720);
    const LaidOutWidget& w = *layout.find(*wheel);
    // Which way 90 degrees about z turns on screen follows the engine's rotation of the right axis.
    Vec3 right = wheel->transform().local_rotation() * kRight;
    float up = right.y > 0 ? 1.0f : -1.0f;
    EXPECT_TRUE(w.contains({640, 360 + 80 * up}));
    EXPECT_FALSE(w.contains({640 + 80, 360}));
    Vec2 tip_centre = layout.find(*tip)->transform.apply(layout.find(*tip)->rect.centre());
    EXPECT_NEAR(tip_centre.x, 640, 0.01f);
    EXPECT_NEAR(tip_centre.y, 360 + 100 * up, 0.01f);
    // The point under the bar's far end is at its right end in the bar's own frame.
    EXPECT_NEAR(w.normalised({640, 360 + 100 * up}).x, 1.0f, 1e-4f);
}

// A widget's Transform moves it from where its Rect puts it, children and all, in reference
// pixels; the root canvas sits at the screen's centre, so a widget's world position is where it
// is drawn, in window pixels (what a dialog sliding by world coordinates relies on).
TEST_F(UiLayoutScene, TransformMovesAWidgetAndItsChildrenAndWorldPositionIsWhereItIsDrawn) {
    world.device().screen_width = 2560;
    world.device().screen_height = 1440;
    GameObject* c = test::canvas(world, "Canvas");
    GameObject* panel = test::widget(world, "Panel", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    GameObject* label = test::widget(world, "Label", panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -40}, {300, 60}});
    panel->transform().set_local_position({100, -50, 0});
    world.frame(1.0f / 60);
    UiLayout layout = lay_out_ui(world, 2560, 1440);
    Vec2 centre = layout.find(*panel)->rect.centre();
    EXPECT_FLOAT_EQ(centre.x, 1280 + 200);
    EXPECT_FLOAT_EQ(centre.y, 720 - 100);
    Vec2 label_centre = layout.find(*label)->rect.centre();
    EXPECT_FLOAT_EQ(label_centre.x, 1480);
    EXPECT_FLOAT_EQ(label_centre.y, 620 + 300 - 80);
    Vec3 world_position = panel->transform().position();
    EXPECT_NEAR(world_position.x, centre.x, 1e-3f);
    EXPECT_NEAR(world_position.y, centre.y, 1e-3f);
    // Set in world coordinates, it lands there on screen.
    panel->transform().set_position({0, 1440, 0});
    layout = lay_out_ui(world, 2560, 1440);
    EXPECT_NEAR(layout.find(*panel)->rect.centre().x, 0, 1e-3f);
    EXPECT_NEAR(layout.find(*panel)->rect.centre().y, 1440, 1e-3f);
}

// Scaled, a widget shrinks about its pivot with its children; scaled to nothing it is neither
// drawn nor hit, nor is anything on it.
TEST_F(UiLayoutScene, ScaleShrinksAboutThePivotAndZeroHidesTheWidget) {
    GameObject* c = test::canvas(world, "Canvas");
    GameObject* disc = test::widget(world, "Disc", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    GameObject* dot = test::widget(world, "Dot", disc, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    disc->transform().set_local_scale({0.5f, 0.5f, 1});
    UiLayout layout = lay_out_ui(world, 1280, 720);
    EXPECT_TRUE(layout.find(*disc)->contains({640 + 45, 360 + 45}));
    EXPECT_FALSE(layout.find(*disc)->contains({640 + 55, 360}));
    Vec2 d = layout.find(*dot)->transform.apply(layout.find(*dot)->rect.centre());
    EXPECT_NEAR(d.x, 640 + 50, 1e-3f);
    EXPECT_NEAR(d.y, 360 + 50, 1e-3f);
    disc->transform().set_local_scale({0, 0, 0});
    layout = lay_out_ui(world, 1280, 720);
    EXPECT_EQ(layout.find(*disc), nullptr);
    EXPECT_EQ(layout.find(*dot), nullptr);
}

}  // namespace
}  // namespace furrow
