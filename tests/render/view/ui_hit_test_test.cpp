// Which widget a pointer lands on: topmost first, through labels and icons to their button,
// swallowed by panels, never caught by a text alone or by what is hidden.

#include "render/view/ui_hit_test.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "render/view/widget_tree.hpp"

namespace furrow {
namespace {

using test::RectPlace;

RectPlace at(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

// A menu over a HUD, on a 1280x720 window:
//   Hud canvas: Play button (100..300 x 100..200) with a Label and an Icon (110..150 x 110..150)
//   child; Locked button (400..600)
//   not interactable; Off button (700..900) whose Button is switched off; Hidden button
//   (1000..1200) inactive; a Title text over the Play button's top half; a Slider (100..500 x
//   400..440).
//   Dialog canvas (sort order 1): a Panel picture (350..950 x 300..700) with an Ok button inside.
class UiHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        GameObject* hud = test::canvas(world, "Hud", 0);
        GameObject* play = button(hud, "Play", at(100, 100, 200, 100));
        test::widget(world, "Label", play, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
            ->add_component<Text>()
            ->text = "Play";
        test::widget(world, "Icon", play, at(10, 10, 40, 40))->add_component<Image>()->sprite = "play";
        button(hud, "Locked", at(400, 100, 200, 100))->get_component<Button>()->interactable = false;
        button(hud, "Off", at(700, 100, 200, 100))->get_component<Button>()->set_enabled(false);
        button(hud, "Hidden", at(1000, 100, 200, 100))->set_active(false);
        test::widget(world, "Title", hud, at(100, 150, 200, 100))->add_component<Text>()->text = "Furrow";
        GameObject* slider = test::widget(world, "Volume", hud, at(100, 400, 400, 40));
        slider->add_component<Image>();
        slider->add_component<Slider>();
        GameObject* dialog = test::canvas(world, "Dialog", 1);
        GameObject* panel = test::widget(world, "Panel", dialog, at(350, 300, 600, 400));
        panel->add_component<Image>()->sprite = "dialog_panel";
        button(panel, "Ok", at(250, 50, 100, 50));  // 600..700 x 350..400 on screen
    }

    GameObject* button(GameObject* parent, const std::string& name, const RectPlace& r) {
        GameObject* o = test::widget(world, name, parent, r);
        o->add_component<Image>()->sprite = "button";
        o->add_component<Button>();
        return o;
    }

    std::string target_at(Vec2 p) {
        UiHit hit = hit_test(lay_out_ui(world, 1280, 720), p);
        return hit.target ? hit.target->name() : "-";
    }

    World world;
};

TEST_F(UiHitTest, PointersGoToTheTopmostWidgetThatTakesThem) {
    struct Case {
        const char* what;
        Vec2 point;
        const char* target;
    } cases[] = {
        {"the button's own picture, under its label", {200, 150}, "Play"},
        {"its icon, which passes the press to the button", {120, 120}, "Play"},
        {"under a title text, which catches nothing", {200, 190}, "Play"},
        {"a button that is not interactable still takes it (and refuses it)", {500, 150}, "Locked"},
        {"a button switched off takes nothing; its picture swallows the press", {800, 150}, "-"},
        {"an inactive button is not there", {1100, 150}, "-"},
        {"a slider", {300, 420}, "Volume"},
        {"the dialog's button, over everything", {650, 375}, "Ok"},
        {"the dialog's panel swallows what lies under it", {450, 420}, "-"},
        {"empty screen", {1200, 650}, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(target_at(c.point), c.target) << c.what;
}

TEST_F(UiHitTest, APanelCatchesWhatItSwallowsAndAHitKnowsWhereInTheTargetItLanded) {
    UiLayout layout = lay_out_ui(world, 1280, 720);
    UiHit swallowed = hit_test(layout, {450, 420});
    ASSERT_NE(swallowed.caught, nullptr);
    EXPECT_EQ(swallowed.caught->name(), "Panel");
    UiHit through_icon = hit_test(layout, {150, 125});
    ASSERT_NE(through_icon.caught, nullptr);
    EXPECT_EQ(through_icon.caught->name(), "Icon");
    ASSERT_NE(through_icon.target, nullptr);
    EXPECT_EQ(through_icon.target->name(), "Play");
    // Where in the button, not in the icon.
    EXPECT_NEAR(through_icon.position.x, 0.25f, 1e-5f);
    EXPECT_NEAR(through_icon.position.y, 0.25f, 1e-5f);
}

TEST_F(UiHitTest, WhenTheDialogCloses_TheHudUnderItTakesPointersAgain) {
    EXPECT_EQ(target_at({450, 420}), "-");
    world.find("Dialog")->set_active(false);
    EXPECT_EQ(target_at({450, 420}), "Volume");
}

}  // namespace
}  // namespace furrow
