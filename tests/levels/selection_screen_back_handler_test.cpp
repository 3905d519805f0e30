// The back key on the level family's menu screens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_scene.hpp"

namespace furrow {
namespace {

struct BackCase {
    const char* scene;
    const char* back_to;
};

class BackKey : public MenuScene, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, LeavesForTheScreensBackSceneAndLogsAroundTheLoad) {
    const BackCase& c = GetParam();
    enter(c.scene);
    for (int i = 0; i < 30; ++i) w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), c.scene) << "no key, no load";
    log_clear();
    w.input().key_event("Escape", true);
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), c.back_to);
    EXPECT_EQ(lines_starting("selectionscene"),
              (std::vector<std::string>{"selectionscene Back1 ", "selectionscene Back 2"}));
}

// The selection screen backs out to the level menu, and the level menu to the hub.
INSTANTIATE_TEST_SUITE_P(Screens, BackKey,
                         ::testing::Values(BackCase{"LevelSelection", "MainMenue"}, BackCase{"MainMenue", "Menu"}));

}  // namespace
}  // namespace furrow
