// Every transition of the scene flow from the scenes of this build, walked by pressing the button
// a player would press: the relays, the loading screen, and the stand-in buttons of the scenes
// whose own behaviours come later. The scenes entered are checked in order, relays included.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/preference_keys.hpp"
#include "platform/ui/ui_events.hpp"
#include "scene_flow_world.hpp"

namespace furrow {
namespace {

struct TransitionCase {
    const char* from;
    const char* button;  // "" for a transition that needs no press
    int episode;         // stored "CurrentEpisode" before entering; 0 leaves it unset
    std::vector<std::string> scenes;
    int episode_after;  // "CurrentEpisode" afterwards
    int unlocked = 0;   // stored "UnlockedEpisodes" before entering; 0 leaves it unset
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.from << " " << c.button; }

class SceneTransition : public SceneFlowWorld, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(SceneTransition, PressingTheButtonEntersTheScenesInOrder) {
    const TransitionCase& c = GetParam();
    if (c.episode != 0) w.prefs().set_int(kCurrentEpisode, c.episode);
    if (c.unlocked != 0) w.prefs().set_int(kUnlockedEpisodes, c.unlocked);
    w.load_scene(c.from);
    w.frame(kDt);
    ASSERT_EQ(w.active_scene().name(), c.from);
    if (*c.button) {
        w.frame(kDt);  // the first frame, as a player sees it before pressing anything
        ASSERT_EQ(ui_click(object(std::string("Canvas/") + c.button)), "");
    }
    EXPECT_EQ(run_scene_changes(c.scenes.size()), c.scenes);
    EXPECT_EQ(w.prefs().get_int(kCurrentEpisode, 0), c.episode_after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Flow, SceneTransition, ::testing::Values(
    // The splash, the relays and the loading screen.
    TransitionCase{"Splash", "", 0, {"Menu"}, 0},
    TransitionCase{"ZelStart", "", 0, {"MainMenu"}, 0},
    TransitionCase{"Loading", "", 0, {"MainMenue"}, 0},
    TransitionCase{"temp", "", 4, {"Episode4"}, 4},
    TransitionCase{"temp", "", 0, {"Menu"}, 0},
    // The episode family's menu: the garage, and the hub's ways to the other two families.
    TransitionCase{"Menu", "PlayButton", 0, {"Garage"}, 0},
    TransitionCase{"Menu", "LevelsButton", 0, {"Loading", "MainMenue"}, 0},
    TransitionCase{"Menu", "AdTestButton", 0, {"ZelStart", "MainMenu"}, 0},
    // Garage and episode selection.
    TransitionCase{"Garage", "Back", 0, {"Menu"}, 0},
    TransitionCase{"Garage", "Play", 0, {"EpisodeSelection"}, 0},
    TransitionCase{"EpisodeSelection", "Back", 0, {"Garage"}, 0},
    TransitionCase{"EpisodeSelection", "Episodes/Episode1", 0, {"Episode1"}, 1},
    TransitionCase{"EpisodeSelection", "Episodes/Episode2", 0, {"Episode2"}, 2, 6},
    TransitionCase{"EpisodeSelection", "Episodes/Episode3", 0, {"Episode3"}, 3, 6},
    TransitionCase{"EpisodeSelection", "Episodes/Episode4", 0, {"Episode4"}, 4, 6},
    TransitionCase{"EpisodeSelection", "Episodes/Episode5", 5, {"Episode5"}, 5, 6},
    TransitionCase{"EpisodeSelection", "Episodes/Episode6", 2, {"Episode6"}, 6, 6},
    // An episode's briefing: Start lets the run begin, in the scene.
    TransitionCase{"Episode2", "Briefing/Start", 2, {}, 2},
    // The results screen.
    TransitionCase{"GameOver", "Panel/Menu", 3, {"Menu"}, 3},
    TransitionCase{"GameOver", "Panel/Restart", 3, {"temp", "Episode3"}, 3},
    // The ad test family, through the loading relay both ways.
    TransitionCase{"MainMenu", "AdTestButton", 0, {"ZelInGameLoading", "AdsTestScene"}, 0},
    TransitionCase{"MainMenu", "Buttons/PlayButton", 0, {"Menu"}, 0},
    TransitionCase{"AdsTestScene", "BackButton", 0, {"ZelInGameLoading", "MainMenu"}, 0}));
// clang-format on

TEST_F(SceneTransition, MenuExitQuits) {
    enter("Menu");
    ASSERT_FALSE(w.quit_requested());
    ASSERT_EQ(ui_click(object("Canvas/ExitButton")), "");
    EXPECT_TRUE(w.quit_requested());
}

TEST_F(SceneTransition, MenuSettingsPanelOpensAndClosesWithoutLeaving) {
    enter("Menu");
    GameObject& panel = object("Canvas/SettingsPanel");
    EXPECT_FALSE(panel.active_in_hierarchy());
    ASSERT_EQ(ui_click(object("Canvas/SettingsButton")), "");
    EXPECT_TRUE(panel.active_in_hierarchy());
    ASSERT_EQ(ui_click(object("Canvas/SettingsPanel/CloseButton")), "");
    EXPECT_TRUE(panel.active_in_hierarchy()) << "it slides out first";
    EXPECT_EQ(run_scene_changes(1, 80), std::vector<std::string>{});
    EXPECT_FALSE(panel.active_in_hierarchy());
}

}  // namespace
}  // namespace furrow
