// The start-up splash: the screen kept awake, and "Menu" at once.

#include <gtest/gtest.h>

#include "app/headless_game.hpp"
#include "core/splash.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_events.hpp"
#include "scene_flow_world.hpp"

namespace furrow {
namespace {

using SplashTest = SceneFlowWorld;

// The first frame only makes the scene active and the second runs the splash and ends in Menu, so
// the timeout is read after each to pin the moment it goes from -2 to -1.
TEST_F(SplashTest, TheFirstSceneKeepsTheScreenAwakeAndGoesToMenuAfterItsFirstFrame) {
    ASSERT_EQ(w.device().sleep_timeout, -2) << "the system's setting until the splash runs";
    w.load_scene(kFirstScene);
    w.frame(kDt);
    ASSERT_EQ(w.active_scene().name(), kFirstScene);
    EXPECT_EQ(w.device().sleep_timeout, -2) << "set before the first frame, not on load";
    w.frame(kDt);
    EXPECT_EQ(w.device().sleep_timeout, -1);
    EXPECT_EQ(w.active_scene().name(), "Menu");
}

// With the component added by hand and no scene loaded, one frame is enough to reach Menu; the
// timeout still at -2 shows that the step setting -1 has not run.
TEST_F(SplashTest, SecondSplashLoadsMenuBeforeItsFirstFrameButLeavesTheScreenSetting) {
    w.create("Splash")->add_component<splash>();
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "Menu");
    EXPECT_EQ(w.device().sleep_timeout, -2);
}

TEST_F(SplashTest, SecondSplashButtonLoadsMenu) {
    // Disabled, so only the button can load: the handler works without the first-frame load.
    GameObject* holder = w.create("Splash");
    holder->add_component<splash>()->set_enabled(false);
    GameObject* skip = w.create("Skip");
    skip->add_component<Button>()->on_click.listeners.push_back({Ref<GameObject>(holder), "splash", "mainmenu", {}});
    w.frame(kDt);
    // Still no scene after a full frame, so the Menu seen below can only come from the click.
    ASSERT_EQ(w.active_scene().name(), "");
    ASSERT_EQ(ui_click(*skip), "");
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "Menu");
}

}  // namespace
}  // namespace furrow
