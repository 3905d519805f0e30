// Mouse and fingers on the laid-out widgets: several fingers hold several controls at once, a
// release goes to what was pressed, drags reach controls that follow them (once a frame, at the
// latest point), a slider jumps to the press, and typing into a focused input field.

#include "app/pointer_input.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/ui/slider.hpp"
#include "render/view/widget_tree.hpp"

namespace furrow {
namespace {

using test::RectPlace;

// A held control that writes down what reaches it: "down1" is a press by pointer 1.
class Pedal : public Behaviour, public PointerTarget {
    FURROW_TYPE(Pedal)

public:
    std::string trace;
    void pointer_down(const PointerEvent& e) override { trace += "down" + std::to_string(e.pointer) + ";"; }
    void pointer_up(const PointerEvent& e) override { trace += "up" + std::to_string(e.pointer) + ";"; }
    void drag(const PointerEvent& e) override {
        char buf[48];
        std::snprintf(buf, sizeof buf, "drag%.2f,%.2f;", e.position.x, e.position.y);
        trace += buf;
    }
};

RectPlace at(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

class PointerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        canvas = test::canvas(world, "Canvas");
        race = control("Race", at(1000, 100, 100, 200));
        left = control("Left", at(100, 100, 100, 100));
        GameObject* b = test::widget(world, "Ok", canvas, at(500, 100, 100, 50));
        b->add_component<Image>();
        b->add_component<Button>();
        GameObject* s = test::widget(world, "Volume", canvas, at(500, 400, 400, 40));
        s->add_component<Image>();
        slider = s->add_component<Slider>();
        GameObject* f = test::widget(world, "Name", canvas, at(500, 600, 300, 60));
        field = f->add_component<InputField>();
        field->character_limit = 5;
    }
    Pedal* control(const std::string& name, const RectPlace& r) {
        GameObject* o = test::widget(world, name, canvas, r);
        o->add_component<Image>();
        return o->add_component<Pedal>();
    }
    UiLayout layout() { return lay_out_ui(world, 1280, 720); }

    World world;
    GameObject* canvas = nullptr;
    Pedal* race = nullptr;
    Pedal* left = nullptr;
    Slider* slider = nullptr;
    InputField* field = nullptr;
    PointerInput input;
};

TEST_F(PointerInputTest, TwoFingersDriveAndSteerAtOnce) {
    input.down(layout(), 1, {1050, 200}, nullptr);
    input.down(layout(), 2, {150, 150}, nullptr);
    EXPECT_TRUE(input.holds(1));
    EXPECT_TRUE(input.holds(2));
    input.up(2, {150, 150}, nullptr);
    EXPECT_TRUE(input.holds(1)) << "lifting the steering finger keeps the pedal down";
    input.up(1, {600, 600}, nullptr);  // slid off the pedal before lifting: it is released all the same
    EXPECT_EQ(race->trace, "down1;drag0.50,0.50;up1;");
    EXPECT_EQ(left->trace, "down2;drag0.50,0.50;up2;");
}

TEST_F(PointerInputTest, MovesReachTheHeldControlOnceAFrameAtTheLatestPoint) {
    input.down(layout(), 0, {1050, 150}, nullptr);
    input.move(0, {1060, 160});
    input.move(0, {1075, 250});
    input.flush(layout(), nullptr);
    input.flush(layout(), nullptr);  // nothing new
    input.move(0, {1200, 250});      // beyond the pedal: the point goes on outside 0..1
    input.up(0, {1200, 250}, nullptr);
    EXPECT_EQ(race->trace, "down0;drag0.50,0.25;drag0.75,0.75;drag2.00,0.75;up0;");
}

TEST_F(PointerInputTest, AButtonGetsNoDragsAndASliderJumpsToThePress) {
    input.down(layout(), 0, {550, 125}, nullptr);
    input.move(0, {560, 125});
    input.flush(layout(), nullptr);
    input.up(0, {560, 125}, nullptr);
    EXPECT_FALSE(input.holds(0));
    input.down(layout(), 0, {800, 420}, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    input.move(0, {600, 420});
    input.flush(layout(), nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    input.up(0, {600, 420}, nullptr);
}

TEST_F(PointerInputTest, AClickedInputFieldTakesTypingUntilReturn) {
    input.down(layout(), 0, {650, 630}, nullptr);
    input.up(0, {650, 630}, nullptr);
    ASSERT_EQ(input.focused(), &field->game_object());
    input.text_input("Jo");
    input.text_input("s\xC3\xA9");  // a two-byte letter
    input.text_input("phine");      // past the limit of five
    EXPECT_EQ(input.edit_text(), "Jos\xC3\xA9p");
    input.backspace();
    input.backspace();
    EXPECT_EQ(input.edit_text(), "Jos");
    EXPECT_EQ(field->text, "") << "the field changes when the edit ends";
    input.commit(nullptr);
    EXPECT_EQ(field->text, "Jos");
    EXPECT_EQ(input.focused(), nullptr);
}

TEST_F(PointerInputTest, APressElsewhereEndsTheEditWithWhatWasTyped) {
    input.down(layout(), 0, {650, 630}, nullptr);
    input.up(0, {650, 630}, nullptr);
    input.text_input("Ann");
    input.down(layout(), 0, {150, 150}, nullptr);
    EXPECT_EQ(field->text, "Ann");
    EXPECT_EQ(input.focused(), nullptr);
    input.up(0, {150, 150}, nullptr);
    // A release off the field does not focus it.
    input.down(layout(), 0, {650, 630}, nullptr);
    input.up(0, {100, 630}, nullptr);
    EXPECT_EQ(input.focused(), nullptr);
}

}  // namespace
}  // namespace furrow
