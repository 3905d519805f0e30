// Level set-up in the real level scene: which group stays, where the player starts, and the help
// text two seconds in.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "level_scene.hpp"
#include "levels/game_play_controller.hpp"
#include "platform/math.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

// Each case's parameter is the level number as stored in the preferences, from 0 to 11; set_up_of
// turns it into the index of the group, start pose and help text that should be used.
class GamePlayControllerTest : public LevelScene, public ::testing::WithParamInterface<int> {
protected:
    GamePlayController& controller() { return *w.find("GameController")->get_component<GamePlayController>(); }
    // Searches hidden objects too, so null means the group is gone from the scene and not just
    // switched off.
    GameObject* group(int level) { return w.find_path("Levels/Level" + std::to_string(level), true); }
};

using GamePlayControllerScene = LevelScene;

// Level 7 has no set-up of its own: it is played with level 0's.
int set_up_of(int level) { return level == 7 ? 0 : level; }

TEST_P(GamePlayControllerTest, KeepsOnlyTheLevelsGroupAndPlacesThePlayerAtItsStart) {
    const int level = GetParam();
    const int used = set_up_of(level);
    // The level must be stored before load(), so that the scene's set-up finds it.
    w.prefs().set_int(kLevelNo, level);
    w.prefs().set_int(kUnLocked, 9);
    load();
    w.frame(kDt);  // the other groups go at the end of the set-up frame

    for (int i = 0; i < 12; ++i) {
        if (i == used) {
            ASSERT_NE(group(i), nullptr) << "level " << level;
            EXPECT_TRUE(group(i)->active_in_hierarchy()) << "level " << level;
        } else {
            EXPECT_EQ(group(i), nullptr) << "group " << i << " should be gone in level " << level;
        }
    }
    const GamePlayController& c = controller();
    // At level 7 this holds 0, the set-up in use, while the stored level checked further down is
    // still 7.
    EXPECT_EQ(GamePlayController::LevelNO, used);
    EXPECT_EQ(GamePlayController::UnLockedLev, 9);
    const Transform& start = c.PlayerPositionAtStart.at(static_cast<std::size_t>(used))->transform();
    const Transform& player = w.find("Player")->transform();
    EXPECT_NEAR(glm::distance(player.position(), start.position()), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 when
    // the two agree.
    EXPECT_NEAR(std::abs(glm::dot(player.rotation(), start.rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(w.prefs().get_int(kLevelNo), level) << "the stored level is left as it was";

    advance(2.0);
    EXPECT_EQ(c.HelpingText->text, c.HelpTextArr.at(static_cast<std::size_t>(used)));
}

// Range leaves out its end, so this runs levels 0 to 11, one for each group index.
INSTANTIATE_TEST_SUITE_P(AllLevels, GamePlayControllerTest, ::testing::Range(0, 12));

TEST_F(GamePlayControllerScene, LevelSevenStartsAtLevelZerosPoseAwayFromTheAnchorsOwnPlace) {
    w.prefs().set_int(kLevelNo, 7);
    load();
    Vec3 seven = w.find("Player")->transform().position();
    ASSERT_NE(w.find_path("Levels/Level0/StartPose", false), nullptr);
    EXPECT_LT(glm::distance(seven, w.find_path("Levels/Level0/StartPose", false)->transform().position()), 1e-4f);
    EXPECT_GT(glm::distance(seven, Vec3(0.0f)), 1.0f);  // the anchor's place in the scene file
}

TEST_F(GamePlayControllerScene, HelpShowsTwoSecondsOfScaledTimeAfterSetUpAndHoldsPlay) {
    w.prefs().set_int(kLevelNo, 3);
    load();
    EXPECT_FALSE(shown("HelpDialogue"));
    advance(1.9);
    EXPECT_FALSE(shown("HelpDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
    // With the 1.9 above this makes 2.05 seconds of scaled time, just past the two-second mark.
    advance(0.15);
    EXPECT_TRUE(shown("HelpDialogue"));
    // Play is almost stopped from here: a second of scaled time would take 10000 real seconds, so
    // waits on scaled time belong before this point.
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.0001f);
    auto& c = *w.find("GameController")->get_component<GamePlayController>();
    EXPECT_EQ(c.HelpingText->text, c.HelpTextArr.at(3));
    EXPECT_FALSE(c.HelpingText->text.empty());

    // The level-start help is the dialog the controller's resume closes.
    ui().ResumeButtonPressed();
    EXPECT_FALSE(shown("HelpDialogue"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

TEST_F(GamePlayControllerScene, EveryLevelHasItsOwnHelpTextButLevelSeven) {
    load();
    const auto& texts = w.find("GameController")->get_component<GamePlayController>()->HelpTextArr;
    ASSERT_EQ(texts.size(), 12u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t k = i + 1; k < texts.size(); ++k) {
            // The one pair of the 66 that is left out: these two texts may be equal, but the test
            // does not require it.
            if (i == 0 && k == 7) continue;
            EXPECT_NE(texts[i], texts[k]) << i << " and " << k;
        }
}

}  // namespace
}  // namespace furrow
