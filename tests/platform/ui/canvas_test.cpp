// A root canvas stands at the screen's centre at the screen's scale, frame after frame: after the
// screen is resized, after something else moved it or the object carrying it, and when it leaves
// or joins another canvas.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

class CanvasFit : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        outer = world.create("Outer");
        outer->add_component<Canvas>();
        inner = world.create("Inner", &outer->transform());
        inner->add_component<Canvas>();
        inner->transform().set_local_position({5.0f, 6.0f, 0.0f});
        frame();
    }
    void frame() { world.frame(1.0f / 60); }
    // Fitted to a screen of w x h: at its centre, at its scale.
    static void expect_fitted(const GameObject& o, float w, float h) {
        const Transform& t = o.transform();
        const float s = reference_scale(w, h);
        const Vec3 want[] = {{w * 0.5f, h * 0.5f, 0.0f}, {s, s, 1.0f}};
        const Vec3 got[] = {t.position(), t.lossy_scale()};
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[k][i], want[k][i], 1e-3f)
                    << o.name() << (k ? " scale" : " position") << " on " << w << "x" << h;
    }

    World world;
    GameObject* outer = nullptr;
    GameObject* inner = nullptr;
};

TEST_F(CanvasFit, FollowsTheScreenAndComesBackWhenMoved) {
    expect_fitted(*outer, 1280, 720);
    world.device().screen_width = 2400;
    world.device().screen_height = 1080;
    frame();
    expect_fitted(*outer, 2400, 1080);
    outer->transform().set_local_position({1.0f, 2.0f, 3.0f});
    outer->transform().set_local_scale({4.0f, 4.0f, 4.0f});
    frame();
    expect_fitted(*outer, 2400, 1080);
}

TEST_F(CanvasFit, ACanvasUnderAnotherFitsOnlyOnceItIsARoot) {
    EXPECT_EQ(inner->transform().local_position(), Vec3(5.0f, 6.0f, 0.0f)) << "laid out in its parent canvas";
    inner->transform().set_parent(nullptr);
    frame();
    expect_fitted(*inner, 1280, 720);

    // Under a plain object that itself goes under a canvas: the canvas above counts, however high.
    GameObject* holder = world.create("Holder");
    inner->transform().set_parent(&holder->transform());
    inner->transform().set_local_position({7.0f, 8.0f, 0.0f});
    holder->transform().set_parent(&outer->transform());
    frame();
    EXPECT_EQ(inner->transform().local_position(), Vec3(7.0f, 8.0f, 0.0f));

    // The canvas above stops being one.
    world.destroy_now(outer->get_component<Canvas>());
    frame();
    expect_fitted(*inner, 1280, 720);
}

TEST_F(CanvasFit, ACanvasCarriedByAMovingObjectStaysSquareOnTheScreen) {
    GameObject* farmer = world.create("Farmer");
    GameObject* hud = world.create("JoystickHUD", &farmer->transform());
    hud->add_component<Canvas>();
    frame();
    expect_fitted(*hud, 1280, 720);
    for (int step = 1; step <= 3; ++step) {
        farmer->transform().set_position({3.0f * step, 0.0f, 7.0f});
        farmer->transform().set_rotation(quat_from_euler({0.0f, 40.0f * step, 0.0f}));
        farmer->transform().set_local_scale(Vec3(1.0f + step));
        frame();
        expect_fitted(*hud, 1280, 720);
        const Quat turned = hud->transform().rotation();
        EXPECT_NEAR(std::abs(turned.w), 1.0f, 1e-4f) << "square on the screen, step " << step;
    }
}

}  // namespace
}  // namespace furrow
