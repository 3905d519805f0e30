// A dialog's slide: every showing starts from its centred position, moved to a screen edge drawn
// at random (right, left, bottom, top) and slides back over 2 s of game time; closing slides it two
// screens away to a side drawn afresh over 1.25 s and hides it.

#include "frontend/dialog_animation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/tween.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class DialogAnimationTest : public ::testing::Test {
protected:
    DialogAnimationTest() {
        register_game_types();
        log_set_echo(false);
        log_clear();
        w.device().screen_width = 1920;
        w.device().screen_height = 1080;
        GameObject* canvas = w.create("Canvas");
        canvas->add_component<Canvas>();
        dialog = w.create("Dialog", &canvas->transform());
        dialog->add_component<Rect>()->size = {600, 400};
        dialog->set_active(false);
        dialog->add_component<DialogAnimation>();
        w.frame(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }
    Vec3 at() const { return dialog->transform().position(); }

    World w;
    GameObject* dialog = nullptr;
};

// Where a slide-in starts, in screen pixels, for each side the draw can pick.
int side_of(const Vec3& start) {
    auto is = [&](float x, float y) { return std::fabs(start.x - x) < 0.01f && std::fabs(start.y - y) < 0.01f; };
    if (is(1920, 540)) return 0;  // right edge
    if (is(0, 540)) return 1;     // left edge
    if (is(960, 0)) return 2;     // bottom edge
    if (is(960, 1080)) return 3;  // top edge
    return -1;
}

// Where a slide-out ends: two screens off to the left, right, bottom or top.
int exit_side(const Vec3& end) {
    auto is = [&](float x, float y) { return std::fabs(end.x - x) < 0.01f && std::fabs(end.y - y) < 0.01f; };
    if (is(-3840, 540)) return 0;
    if (is(3840, 540)) return 1;
    if (is(960, -2160)) return 2;
    if (is(960, 2160)) return 3;
    return -1;
}

TEST_F(DialogAnimationTest, EveryShowingSlidesInFromAFreshEdgeToTheCentre) {
    std::set<int> sides;
    for (int opening = 0; opening < 12; ++opening) {
        // Wherever it was left, a showing starts from the centre.
        dialog->transform().set_local_position({300.0f, -200.0f, 0.0f});
        dialog->set_active(true);
        int side = side_of(at());
        EXPECT_GE(side, 0) << "opening " << opening << " starts at " << at().x << ", " << at().y;
        sides.insert(side);
        Tween* t = dialog->get_component<Tween>();
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->duration(), 2.0f);
        EXPECT_FALSE(t->is_local());
        frames(60);
        EXPECT_TRUE(t->running()) << "still sliding after one second";
        frames(61);
        EXPECT_NEAR(glm::length(dialog->transform().local_position()), 0.0f, 1e-3f) << "centred after two";
        dialog->set_active(false);
    }
    EXPECT_EQ(sides.size(), 4u) << "twelve openings come from every side";
}

TEST_F(DialogAnimationTest, ClosingSlidesTwoScreensAwayAndHides) {
    std::set<int> sides;
    for (int closing = 0; closing < 12; ++closing) {
        dialog->set_active(true);
        frames(125);
        call_method(*dialog->get_component<DialogAnimation>(), "exitAnimation");
        frames(60);
        EXPECT_TRUE(dialog->active_self()) << "still sliding out";
        frames(16);
        EXPECT_FALSE(dialog->active_self()) << "hidden once the slide is over";
        Vec3 end = at();
        int side = exit_side(end);
        EXPECT_GE(side, 0) << end.x << ", " << end.y;
        sides.insert(side);
    }
    EXPECT_EQ(sides.size(), 4u);
    EXPECT_FALSE(log_contains("no receiver"));
}

TEST_F(DialogAnimationTest, TheSlideStandsStillWhileTheGameIsPaused) {
    dialog->set_active(true);
    Vec3 start = at();
    w.time().time_scale = 0.0f;
    frames(200);
    EXPECT_EQ(at(), start);
}

}  // namespace
}  // namespace furrow
