// The virtual joystick on a tiny canvas: drags write the two axes in -1..1 with the dead zone
// taken out, the knob follows, and a release or hiding it recentres.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "platform/input_packages/steering_wheel.hpp"
#include "platform/input_packages/virtual_joystick.hpp"
#include "platform/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Drives a 200 by 200 virtual joystick with simulated fingers and checks what it writes to the
// world's input axes and how far its knob moves. The fixture builds a canvas, the stick and a
// child knob, then runs one frame before a test touches them. Drag positions are fractions of the
// stick's rectangle, so (0.5, 0.5) is the centre and a larger y is further up. Drags and releases
// take effect without a frame in between. The closing scene test builds its own world from a file
// and adds a steering wheel.
class Joystick : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        world_.reset();
        world_ = std::make_unique<World>();
        GameObject* canvas = world_->create("Canvas");
        canvas->add_component<Canvas>();
        stick_ = world_->create("MobileJoystick", &canvas->transform());
        stick_->add_component<Rect>()->size = {200.0f, 200.0f};
        knob_ = world_->create("Knob", &stick_->transform());
        knob_->add_component<Rect>()->size = {80.0f, 80.0f};
        joystick_ = stick_->add_component<VirtualJoystick>();
        joystick_->knob = knob_;
        world_->frame(1.0f / 60.0f);
    }
    // Runs before world_ is destroyed, so stick_ still points at a live object. The result is
    // ignored because a test may already have released the stick.
    void TearDown() override { ui_release(*stick_); }

    float axis(const char* name) { return world_->input().axis(name); }

    // Owns the objects that the raw pointers below refer to.
    std::unique_ptr<World> world_;
    GameObject* stick_ = nullptr;
    GameObject* knob_ = nullptr;
    VirtualJoystick* joystick_ = nullptr;
};

TEST_F(Joystick, DragsWriteTheAxes) {
    // About 0.7071, each component of a unit vector at 45 degrees.
    const float d = std::sqrt(0.5f);
    struct Case {
        // Values outside 0..1 are allowed and mean the finger has left the rectangle.
        float x, y;  // in the joystick's rectangle
        float dead_zone;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 0.1f, 1.0f, 0.0f},                  // right edge
        {0.5f, 0.0f, 0.1f, 0.0f, -1.0f},                 // bottom edge
        {1.0f, 1.0f, 0.1f, d, d},                        // the corner is held on the circle
        {3.0f, 0.5f, 0.1f, 1.0f, 0.0f},                  // far outside
        {0.52f, 0.5f, 0.1f, 0.0f, 0.0f},                 // inside the dead zone
        {0.75f, 0.5f, 0.1f, 0.4f / 0.9f, 0.0f},          // half way, the dead zone taken out
        {0.75f, 0.5f, 0.0f, 0.5f, 0.0f},
        {0.25f, 0.75f, 0.0f, -0.5f, 0.5f},
    };
    // There is no release between cases, so each result has to come from the finger's position
    // alone. For x = 0.75 the finger is 0.25 from the centre out of a possible 0.5, which is 0.5;
    // with a dead zone of 0.1 that becomes (0.5 - 0.1) / 0.9 = 0.444.
    for (const Case& c : cases) {
        joystick_->dead_zone = c.dead_zone;
        ASSERT_EQ(ui_drag(*stick_, c.x, c.y), "");
        EXPECT_NEAR(axis("Horizontal"), c.horizontal, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(axis("Vertical"), c.vertical, 1e-5f) << c.x << "," << c.y;
        // The knob shows the axis values rather than the raw finger position: at x = 0.52 it stays
        // centred, as the dead zone swallows the 0.04.
        Vec2 knob = knob_->get_component<Rect>()->offset;
        EXPECT_NEAR(knob.x, c.horizontal * joystick_->movement_range, 1e-3f);
        EXPECT_NEAR(knob.y, c.vertical * joystick_->movement_range, 1e-3f);
    }
}

TEST_F(Joystick, ReleaseRecentres) {
    ui_drag(*stick_, 0.9f, 0.2f);
    // The hold and the axis value must outlast a frame in which the finger does not move.
    world_->frame(1.0f / 60.0f);
    EXPECT_TRUE(joystick_->held());
    EXPECT_NE(axis("Horizontal"), 0.0f);
    ASSERT_EQ(ui_release(*stick_), "");
    EXPECT_FALSE(joystick_->held());
    EXPECT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    EXPECT_EQ(knob_->get_component<Rect>()->offset, Vec2(0.0f));
}

TEST_F(Joystick, OneFingerDrivesIt) {
    ui_drag(*stick_, 1.0f, 0.5f, 0);
    // If this finger were accepted the axis would read -1.
    ui_drag(*stick_, 0.0f, 0.5f, 1);  // a second finger moves nothing
    EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);
    ui_release(*stick_, 1);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f) << "the other finger's release leaves it";
    ui_release(*stick_, 0);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
}

TEST_F(Joystick, HidingItWhileHeldRecentres) {
    ui_drag(*stick_, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    // Hiding must itself zero the axis, since no release can arrive afterwards and no frame is run
    // here.
    stick_->set_active(false);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_NE(ui_release(*stick_), "") << "the release cannot reach a hidden joystick";
    stick_->set_active(true);
    ASSERT_EQ(ui_drag(*stick_, 0.5f, 0.0f), "");
    EXPECT_FLOAT_EQ(axis("Vertical"), -1.0f) << "the next drag drives it again";
}

TEST_F(Joystick, AxisNamesAreFields) {
    joystick_->horizontal_axis = "MoveX";
    joystick_->vertical_axis = "";
    ui_drag(*stick_, 1.0f, 1.0f);
    // The corner is held on the circle, so the axis reads about 0.707.
    EXPECT_GT(axis("MoveX"), 0.7f);
    EXPECT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_EQ(axis("Vertical"), 0.0f);
}

TEST_F(Joystick, AKnobWithoutARectMovesByItsTransform) {
    GameObject* plain = world_->create("PlainKnob", &stick_->transform());
    joystick_->knob = plain;
    joystick_->movement_range = 40.0f;
    joystick_->dead_zone = 0.0f;
    // y = 0.75 is half way up, and 0.5 * 40 moves the knob 20 units in its parent's space.
    ui_drag(*stick_, 0.5f, 0.75f);
    EXPECT_NEAR(plain->transform().local_position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(plain->transform().local_position().x, 0.0f, 1e-4f);
}

// Both controls from a scene file, driven as a script drives them.
TEST(InputControlsScene, TheControlsLoadAndTakeDrags) {
    log_set_echo(false);
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("furrow_controls_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // World reads it.
    std::ofstream(dir / "scenes" / "Yard.json") << R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "MobileJoystick", "components": [{"type": "Rect", "size": [200, 200]},
                {"type": "VirtualJoystick", "knob": "./Knob", "dead_zone": 0, "movement_range": 50}],
             "children": [{"name": "Knob", "components": [{"type": "Rect"}]}]},
            {"name": "Wheel", "components": [{"type": "Rect", "size": [300, 300]},
                {"type": "SteeringWheel", "maximum_angle": 90, "wheel_image": "./Image"}],
             "children": [{"name": "Image"}]}]}
    ]})";
    {
        // The inner block destroys the World before its directory is removed.
        World w(dir);
        w.load_scene("Yard");
        w.frame(1.0f / 60.0f);
        GameObject* stick = w.find("Canvas/MobileJoystick");
        GameObject* wheel = w.find("Canvas/Wheel");
        ASSERT_NE(stick, nullptr);
        ASSERT_NE(wheel, nullptr);
        ASSERT_EQ(ui_drag(*stick, 0.5f, 1.0f), "");
        EXPECT_FLOAT_EQ(w.input().axis("Vertical"), 1.0f);
        EXPECT_FLOAT_EQ(w.find("Canvas/MobileJoystick/Knob")->get_component<Rect>()->offset.y, 50.0f);
        ui_release(*stick);
        // Top, right, bottom is a clockwise half turn. The stop at the right settles the
        // direction, which a straight jump from top to bottom would leave open; maximum_angle then
        // holds the 180 degrees at 90.
        ui_drag(*wheel, 0.5f, 1.0f);
        ui_drag(*wheel, 1.0f, 0.5f);
        ui_drag(*wheel, 0.5f, 0.0f);
        auto* sw = wheel->get_component<SteeringWheel>();
        EXPECT_FLOAT_EQ(sw->angle(), 90.0f);
        EXPECT_FLOAT_EQ(sw->normalized(), 1.0f);
        // A clockwise turn gives a positive wheel angle but a negative rotation about z.
        EXPECT_LT(quat_angle(w.find("Canvas/Wheel/Image")->transform().local_rotation(), quat_from_euler({0, 0, -90})), 0.01f);
        ui_release(*wheel);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace furrow
