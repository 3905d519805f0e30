// The episode selection on six buttons: the open buttons, the episode number taken from the
// chosen scene's name (never the last button's), the direct episode buttons, and the way back.

#include <string>
#include <vector>

#include "episodes/level_selection_manager.hpp"
#include "garage_fixture.hpp"
#include "platform/ui/button.hpp"

namespace furrow {
namespace {

class EpisodeSelectionTest : public GarageFixture {
protected:
    // Looked up afresh on each call, so a test that loads the scene again gets the component of
    // the new scene.
    LevelSelectionManager& selection() { return component<LevelSelectionManager>("Canvas"); }
    /// Which of the six buttons are interactable, episode 1 first.
    std::vector<bool> open_buttons() {
        std::vector<bool> out;
        for (int k = 1; k <= 6; ++k)
            out.push_back(component<Button>("Canvas/Episodes/Episode" + std::to_string(k)).interactable);
        return out;
    }
};

// One stored count and what loading the scene makes of it: a count below 1 is raised to 1, and one
// above 6 stays as stored but opens no more than the six buttons.
struct UnlockCase {
    int stored;  // -1: never stored
    int stored_after;
    int open;
};

class EpisodeUnlock : public EpisodeSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(EpisodeUnlock, OpensTheFirstUnlockedButtons) {
    const UnlockCase& c = GetParam();
    // -1 leaves the key unset, which covers a first visit; the read below uses -1 as its default
    // to show whether a value was written.
    if (c.stored >= 0) w.prefs().set_int(kUnlockedEpisodes, c.stored);
    load("EpisodeButtons");
    EXPECT_EQ(w.prefs().get_int(kUnlockedEpisodes, -1), c.stored_after);
    std::vector<bool> expected(6, false);
    // With open = 4 this gives four true and two false, so the buttons must open from episode 1 up
    // without a gap.
    for (int k = 0; k < c.open; ++k) expected[static_cast<std::size_t>(k)] = true;
    EXPECT_EQ(open_buttons(), expected);
}

INSTANTIATE_TEST_SUITE_P(Stored, EpisodeUnlock,
                         ::testing::Values(UnlockCase{-1, 1, 1}, UnlockCase{0, 1, 1}, UnlockCase{1, 1, 1},
                                           UnlockCase{4, 4, 4}, UnlockCase{6, 6, 6}, UnlockCase{20, 20, 6}));

TEST_F(EpisodeSelectionTest, ButtonsBeyondTheUnlockedOnesKeepTheSceneState) {
    // As a scene might give it.
    load("EpisodeButtons", [&] { component<Button>("Canvas/Episodes/Episode5").interactable = true; });
    // Nothing is stored, so only episode 1 is unlocked; episode 5 stays open because buttons
    // beyond the count are left as they were.
    EXPECT_EQ(open_buttons(), (std::vector<bool>{true, false, false, false, true, false}));
}

struct EpisodeNameCase {
    const char* name;
    int episode_after;  // "CurrentEpisode", stored as 9 before
    int log_lines;
};

class EpisodeButton : public EpisodeSelectionTest, public ::testing::WithParamInterface<EpisodeNameCase> {};

TEST_P(EpisodeButton, StoresTheNumberInTheNameAndLoadsThatScene) {
    const EpisodeNameCase& c = GetParam();
    // No name in the table contains a 9, so a 9 afterwards means the number was not written, as
    // with Episode6.
    w.prefs().set_int(kCurrentEpisode, 9);
    load("EpisodeButtons");
    // Drops the lines logged while loading, so the count below covers the click alone.
    log_clear();
    selection().Load_Episode_Clicked(c.name);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_EQ(w.prefs().get_int(kCurrentEpisode), c.episode_after);
    EXPECT_EQ(lines_starting("current episode").size(), static_cast<std::size_t>(c.log_lines));
    frames(1);
    EXPECT_EQ(w.active_scene().name(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Names, EpisodeButton,
                         ::testing::Values(EpisodeNameCase{"Episode1", 1, 1}, EpisodeNameCase{"Episode3", 3, 1},
                                           EpisodeNameCase{"Episode5", 5, 1},
                                           // Six buttons test the numbers 1 to 5 only.
                                           EpisodeNameCase{"Episode6", 9, 0}));

TEST_F(EpisodeSelectionTest, TheLargestNumberInTheNameWins) {
    load("EpisodeButtons");
    // The numbers are tried in rising order and each one found is stored and logged: 2 is written
    // first, then 4 overwrites it.
    selection().Load_Episode_Clicked("Episode2 after 4");  // not a scene: the load is refused
    EXPECT_EQ(w.prefs().get_int(kCurrentEpisode), 4);
    EXPECT_EQ(lines_starting("current episode"), (std::vector<std::string>{"current episode 2", "current episode 4"}));
    frames(1);
    EXPECT_EQ(w.active_scene().name(), "EpisodeButtons");
}

TEST_F(EpisodeSelectionTest, DirectButtonsLoadTheirEpisodeAndLeaveTheNumberAlone) {
    using Handler = void (LevelSelectionManager::*)();
    // In episode order from 2 to 6, since the loop pairs each handler with a counter that starts
    // at 2.
    const Handler handlers[] = {&LevelSelectionManager::episode2, &LevelSelectionManager::episode3,
                                &LevelSelectionManager::episode4, &LevelSelectionManager::episode5,
                                &LevelSelectionManager::episode6};
    int episode = 2;
    for (Handler h : handlers) {
        SCOPED_TRACE(episode);
        w.prefs().set_int(kCurrentEpisode, 1);
        // The handler of the pass before left for its episode, so each pass loads the selection
        // again.
        load("EpisodeButtons");
        (selection().*h)();
        frames(1);
        // EXPECT_EQ evaluates its arguments once, so the increment moves on one episode per pass.
        EXPECT_EQ(w.active_scene().name(), "Episode" + std::to_string(episode++));
        EXPECT_EQ(w.prefs().get_int(kCurrentEpisode), 1);
    }
}

TEST_F(EpisodeSelectionTest, BackShowsTheOverlayAndLoadsTheGarage) {
    load("EpisodeButtons");
    selection().Back();
    EXPECT_TRUE(shown("Canvas/Loading"));
    frames(1);
    EXPECT_EQ(w.active_scene().name(), "Garage");
}

}  // namespace
}  // namespace furrow
