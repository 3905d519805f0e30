// The episodes' HUD on screen, in every episode: under the briefing nothing but Start takes a
// finger, a click or the menu keys, and the pause button (the P key's) waits for Start; once
// playing, the top row (pause, clock, minimap, coin and total) stays whole on screen, clear of the
// ad banner that stays up from the menus and of each other, at the window shapes phones and
// desktops have. In episode 1 the pause takes the walking joystick away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_focus.hpp"
#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/ui/ui_events.hpp"
#include "render/view/ad_overlay_layout.hpp"
#include "render/view/ui_hit_test.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {
namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class EpisodeHud : public ::testing::TestWithParam<int>, public SceneFixture {
protected:
    void enter() {
        w.prefs().set_int(kCurrentEpisode, GetParam());
        load("Episode" + std::to_string(GetParam()));
    }
};

TEST_P(EpisodeHud, UnderTheBriefingOnlyStartTakesInput) {
    enter();
    EXPECT_FALSE(object("Canvas/HUD/PauseButton").active_self()) << "P would pause under the briefing";
    UiLayout layout = lay_out_ui(w, 1280, 720);
    std::vector<const LaidOutWidget*> focusable = focus_candidates(layout);
    ASSERT_EQ(focusable.size(), 1u);
    EXPECT_EQ(focusable[0]->object, &object("Canvas/Briefing/Start"));
    // A tap on any HUD control under the cover reaches nothing.
    for (const LaidOutWidget& widget : layout.widgets) {
        if (!widget.object->transform().is_child_of(object("Canvas/HUD").transform()) || !takes_pointer(*widget.object))
            continue;
        UiHit hit = hit_test(layout, widget.transform.apply(widget.rect.centre()));
        EXPECT_EQ(hit.target, nullptr) << widget.object->name() << " is reachable under the briefing";
    }

    ASSERT_EQ(ui_click(object("Canvas/Briefing/Start")), "");
    EXPECT_TRUE(object("Canvas/HUD/PauseButton").active_self());
    EXPECT_FALSE(object("Canvas/Briefing").active_self());
}

TEST_P(EpisodeHud, TheTopRowIsClearOfTheBannerAndOfEachOther) {
    enter();
    ASSERT_EQ(ui_click(object("Canvas/Briefing/Start")), "");
    const char* const row[] = {"Canvas/HUD/PauseButton", "Canvas/HUD/ClockPanel", "Canvas/HUD/Minimap",
                               "Canvas/HUD/Coin", "Canvas/HUD/Total Earning Text"};
    const Vec2 windows[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {800, 600}, {3200, 1440}};
    for (Vec2 size : windows) {
        UiLayout layout = lay_out_ui(w, size.x, size.y);
        ScreenRect banner = ad_banner_rect(layout.screen, layout.scale);
        std::vector<ScreenRect> placed;
        for (const char* path : row) {
            const LaidOutWidget* widget = layout.find(object(path));
            ASSERT_NE(widget, nullptr) << path;
            const ScreenRect& r = widget->rect;
            std::string where =
                std::string(path) + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
            EXPECT_TRUE(r.x >= -0.01f && r.y >= -0.01f && r.x + r.w <= size.x + 0.01f && r.y + r.h <= size.y + 0.01f)
                << where << " leaves the screen";
            EXPECT_FALSE(overlap(r, banner)) << where << " is under the banner";
            for (const ScreenRect& other : placed) EXPECT_FALSE(overlap(r, other)) << where << " overlaps another";
            placed.push_back(r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Episodes, EpisodeHud, ::testing::Values(1, 2, 3, 4, 5, 6));

class EpisodeOneHud : public ::testing::Test, public SceneFixture {};

// The walking joystick is the "MobileJoystick" the pause shrinks away and Continue restores.
TEST_F(EpisodeOneHud, PauseShrinksTheWalkingJoystickAndContinueRestoresIt) {
    w.prefs().set_int(kCurrentEpisode, 1);
    load("Episode1");
    ASSERT_EQ(ui_click(object("Canvas/Briefing/Start")), "");
    frames(1);
    GameObject& stick = object("OnFoot/Farmer/JoystickHUD/MobileJoystick");
    EXPECT_TRUE(stick.active_in_hierarchy());
    ASSERT_EQ(ui_click(object("Canvas/HUD/PauseButton")), "");
    EXPECT_EQ(stick.transform().local_scale(), Vec3(0.0f));
    ASSERT_EQ(ui_click(object("Canvas/Pause/Panel/Continue")), "");
    EXPECT_EQ(stick.transform().local_scale(), Vec3(1.0f));
}

}  // namespace
}  // namespace furrow
