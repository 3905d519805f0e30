// Keyboard focus on menus: arrows to the nearest button that way, Tab in hierarchy order, only
// the buttons a pointer could click on the topmost canvas, and Return/Space clicking through the
// UI event system unless the key works a control of the driving HUD.

#include "app/menu_focus.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "render/view/widget_tree.hpp"

namespace furrow {
namespace {

using test::RectPlace;

// Counts the clicks of the button it sits on.
class FocusProbe : public Behaviour {
    FURROW_TYPE(FocusProbe)

public:
    int clicks = 0;
    void Clicked() { ++clicks; }
    static void methods(MethodTable<FocusProbe>& m) { m.add("Clicked", &FocusProbe::Clicked); }
};

// A box with its bottom left corner at (x, y) on the 1280x720 screen.
RectPlace at(float x, float y, float w = 200, float h = 80) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

GameObject* button(World& world, GameObject* parent, const std::string& name, const RectPlace& r) {
    GameObject* o = test::widget(world, name, parent, r);
    o->add_component<Image>()->sprite = "button";
    o->add_component<Button>()->on_click.listeners.push_back({Ref<GameObject>(o), "FocusProbe", "Clicked", {}});
    o->add_component<FocusProbe>();
    return o;
}

// A row of three buttons: A B C.
void row(World& w) {
    GameObject* c = test::canvas(w, "Menu");
    button(w, c, "A", at(100, 300));
    button(w, c, "B", at(500, 300));
    button(w, c, "C", at(900, 300));
}

// Two rows of three, in hierarchy order G1..G6, G1..G3 on top.
void grid(World& w) {
    GameObject* c = test::canvas(w, "Levels");
    for (int i = 0; i < 6; ++i)
        button(w, c, "G" + std::to_string(i + 1), at(100.0f + 400.0f * static_cast<float>(i % 3), i < 3 ? 500.0f : 200.0f));
}

// A menu of two buttons under a dialog canvas with Yes and No.
void dialog_canvas(World& w) {
    GameObject* menu = test::canvas(w, "Menu", 0);
    button(w, menu, "M1", at(100, 100));
    button(w, menu, "M2", at(1000, 100));
    GameObject* dialog = test::canvas(w, "Dialog", 1);
    button(w, dialog, "Yes", at(400, 300));
    button(w, dialog, "No", at(700, 300));
}

// The same, but the dialog is a panel in the menu's own canvas: it hides M1 and leaves M2 clear.
void dialog_panel(World& w) {
    GameObject* menu = test::canvas(w, "Menu", 0);
    button(w, menu, "M1", at(500, 350));
    button(w, menu, "M2", at(1000, 50));
    GameObject* panel = test::widget(w, "Panel", menu, at(300, 200, 700, 400));
    panel->add_component<Image>()->sprite = "dialog_panel";
    button(w, panel, "Yes", at(100, 50));  // 400..600 x 250..330 on screen
    button(w, panel, "No", at(400, 50));
}

// A B C D in a row; B is inactive and C not interactable, D's Button is switched off, E is fine.
void skipped(World& w) {
    GameObject* c = test::canvas(w, "Menu");
    button(w, c, "A", at(50, 300));
    button(w, c, "B", at(300, 300))->set_active(false);
    button(w, c, "C", at(550, 300))->get_component<Button>()->interactable = false;
    button(w, c, "D", at(800, 300))->get_component<Button>()->set_enabled(false);
    button(w, c, "E", at(1050, 300));
}

// From S, Near lies closer but well off to the right of straight up; Far lies straight up.
void ahead(World& w) {
    GameObject* c = test::canvas(w, "Menu");
    button(w, c, "S", at(500, 100));
    button(w, c, "Near", at(900, 250));
    button(w, c, "Far", at(500, 550));
}

class MenuFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        TypeRegistry::instance().add<FocusProbe>();
    }
};

TEST_F(MenuFocusTest, MovesGoToTheRightButton) {
    struct Case {
        const char* what;
        std::function<void(World&)> scene;
        const char* from;  // "" for no focus
        FocusMove move;
        const char* to;  // "-" for nothing to focus
    } cases[] = {
        {"row: right to the neighbour", row, "A", FocusMove::right, "B"},
        {"row: left to the neighbour", row, "B", FocusMove::left, "A"},
        {"row: nothing further right, it stays", row, "C", FocusMove::right, "C"},
        {"row: nothing above, it stays", row, "B", FocusMove::up, "B"},
        {"row: no focus yet, the first button", row, "", FocusMove::right, "A"},
        {"row: Tab wraps round", row, "C", FocusMove::next, "A"},
        {"row: Shift+Tab wraps back", row, "A", FocusMove::previous, "C"},
        {"grid: down to the one below", grid, "G2", FocusMove::down, "G5"},
        {"grid: up to the one above", grid, "G6", FocusMove::up, "G3"},
        {"grid: right along the bottom row", grid, "G4", FocusMove::right, "G5"},
        {"grid: Tab from a row's end to the next row", grid, "G3", FocusMove::next, "G4"},
        {"dialog canvas: Tab starts in the dialog", dialog_canvas, "", FocusMove::next, "Yes"},
        {"dialog canvas: right stays in the dialog", dialog_canvas, "Yes", FocusMove::right, "No"},
        {"dialog canvas: the menu's M2 is not reachable", dialog_canvas, "No", FocusMove::right, "No"},
        {"dialog canvas: focus left on the menu goes to the dialog", dialog_canvas, "M1", FocusMove::right, "Yes"},
        {"dialog panel: the hidden M1 is skipped", dialog_panel, "Yes", FocusMove::up, "Yes"},
        {"dialog panel: the first is M2, in hierarchy order, not the hidden M1", dialog_panel, "", FocusMove::next, "M2"},
        {"dialog panel: Tab from M2 goes on into the panel", dialog_panel, "M2", FocusMove::next, "Yes"},
        {"dialog panel: a button clear of the panel is reachable", dialog_panel, "No", FocusMove::right, "M2"},
        {"an inactive, a non-interactable and a switched-off button skipped", skipped, "A", FocusMove::right, "E"},
        {"Tab skips them too", skipped, "A", FocusMove::next, "E"},
        {"straight ahead beats nearer off to the side", ahead, "S", FocusMove::up, "Far"},
        {"nothing to focus", [](World& w) { test::canvas(w, "Empty"); }, "", FocusMove::next, "-"},
    };
    for (const Case& c : cases) {
        World world;
        c.scene(world);
        UiLayout layout = lay_out_ui(world, 1280, 720);
        GameObject* from = *c.from ? world.find(c.from) : nullptr;
        if (*c.from) {
            ASSERT_NE(from, nullptr) << c.what;
        }
        GameObject* to = move_focus(layout, from, c.move);
        EXPECT_EQ(to ? to->name() : "-", c.to) << c.what;
    }
}

int clicks(World& world, const char* name) { return world.find(name)->get_component<FocusProbe>()->clicks; }

TEST_F(MenuFocusTest, ReturnAndSpaceClickTheFocusedButtonOnly) {
    World world;
    row(world);
    UiLayout layout = lay_out_ui(world, 1280, 720);
    MenuFocus focus;
    EXPECT_FALSE(focus.key_down(world, layout, "Return", false, nullptr)) << "nothing focused: the key plays";
    EXPECT_TRUE(focus.key_down(world, layout, "Right", false, nullptr));
    EXPECT_TRUE(focus.key_down(world, layout, "Right", false, nullptr));
    ASSERT_EQ(focus.focused(), world.find("B"));
    EXPECT_TRUE(focus.key_down(world, layout, "Return", false, nullptr));
    EXPECT_TRUE(focus.key_down(world, layout, "Space", false, nullptr));
    EXPECT_EQ(clicks(world, "A"), 0);
    EXPECT_EQ(clicks(world, "B"), 2);
    EXPECT_TRUE(focus.key_down(world, layout, "Tab", true, nullptr));
    EXPECT_EQ(focus.focused(), world.find("A"));
    EXPECT_FALSE(focus.key_down(world, layout, "Escape", false, nullptr)) << "the back key is the game's";
}

TEST_F(MenuFocusTest, KeysOfTheDrivingHudsHeldControlsDoNotNavigate) {
    World world;
    row(world);
    GameObject* hud = test::canvas(world, "Hud", -1);
    GameObject* race = button(world, hud, "Race", at(1100, 50, 100, 100));
    GameObject* brake = button(world, hud, "Handbrake", at(1100, 600, 100, 100));
    MenuFocus focus;
    UiLayout layout = lay_out_ui(world, 1280, 720);
    EXPECT_FALSE(focus.key_down(world, layout, "Up", false, nullptr)) << "Up is the Race pedal";
    EXPECT_TRUE(focus.key_down(world, layout, "Right", false, nullptr)) << "no Right steering button here";
    EXPECT_FALSE(focus.key_down(world, layout, "Space", false, nullptr)) << "Space is the handbrake";
    EXPECT_EQ(clicks(world, "A"), 0);
    race->set_active(false);
    brake->set_active(false);
    layout = lay_out_ui(world, 1280, 720);
    EXPECT_TRUE(focus.key_down(world, layout, "Up", false, nullptr));
    EXPECT_TRUE(focus.key_down(world, layout, "Space", false, nullptr));
    EXPECT_EQ(clicks(world, "A"), 1);
}

TEST_F(MenuFocusTest, FocusIsDroppedWhenItsButtonCannotTakeItOrThePointerIsUsed) {
    World world;
    row(world);
    MenuFocus focus;
    UiLayout layout = lay_out_ui(world, 1280, 720);
    focus.key_down(world, layout, "Tab", false, nullptr);
    ASSERT_EQ(focus.focused(), world.find("A"));
    focus.update(world, layout);
    EXPECT_EQ(focus.focused(), world.find("A")) << "nothing changed";

    world.find("A")->set_active(false);
    layout = lay_out_ui(world, 1280, 720);
    focus.update(world, layout);
    EXPECT_EQ(focus.focused(), nullptr) << "inactive";

    focus.key_down(world, layout, "Tab", false, nullptr);
    ASSERT_EQ(focus.focused(), world.find("B"));
    world.find("B")->get_component<Button>()->interactable = false;
    EXPECT_FALSE(focus.key_down(world, layout, "Return", false, nullptr)) << "no longer interactable";
    EXPECT_EQ(clicks(world, "B"), 0);

    focus.key_down(world, layout, "Tab", false, nullptr);
    ASSERT_EQ(focus.focused(), world.find("C"));
    focus.clear();
    EXPECT_EQ(focus.focused(), nullptr);
}

}  // namespace
}  // namespace furrow
