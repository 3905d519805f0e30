// The back key in the real level scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_scene.hpp"
#include "levels/game_play_scene_back_handler.hpp"
#include "platform/log.hpp"

namespace furrow {
namespace {

using GamePlaySceneBackHandlerTest = LevelScene;

// Starts the level at stored number 2, pauses it and then presses Escape, so leaving has to work
// while the game is paused too. One frame after the key event is enough for the scene change.
TEST_F(GamePlaySceneBackHandlerTest, BackKeyLeavesForTheBackSceneAndLogsAroundTheLoad) {
    log_clear();
    w.prefs().set_int(kLevelNo, 2);
    load();
    ui().PauseButtonPressed();  // a dialog under way does not hold the key back
    w.input().key_event("Escape", true);
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "LevelSelection");
    std::vector<std::string> back_lines;
    // Filtering by prefix keeps unrelated lines out, while comparing the whole list still fixes
    // the order and catches a press handled twice.
    for (const LogLine& l : log_lines())
        if (l.text.starts_with("GamePlay Back")) back_lines.push_back(l.text);
    EXPECT_EQ(back_lines, (std::vector<std::string>{"GamePlay Back", "GamePlay Back 2"}));
}

TEST_F(GamePlaySceneBackHandlerTest, OnlyThePressLoadsAndTheSceneNameComesFromTheEditor) {
    load();
    // Set after the load, and different from the "LevelSelection" of the test above, so a fixed
    // scene name in the handler would fail here.
    w.find("BackHandler")->get_component<GamePlaySceneBackHandler>()->BackSceneName = "MainMenue";
    for (int i = 0; i < 30; ++i) w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "MainGameplay") << "no key, no load";
    w.input().key_event("Escape", true);
    w.frame(kDt);
    EXPECT_EQ(w.active_scene().name(), "MainMenue");
}

}  // namespace
}  // namespace furrow
