/*
 * Turns the stored outcome of a run into the results screen and moves the player on.
 * on_first_frame picks the panel, raises the unlocked count where a win earns it and fills in the
 * money, while open_next has the last word on whether the next button opens. The button handlers
 * then load another scene, with the episode number carried in prefs().
 */
#include "episodes/game_over.hpp"

#include <string>

#include "core/preference_keys.hpp"
#include "episodes/episode_flow.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr int kMostEpisodes = 20;  // "UnlockedEpisodes" goes no higher

int unlocked_episodes() { return prefs().get_int(kUnlockedEpisodes, 0); }

}  // namespace

void GameOver::on_first_frame() {
    const std::string outcome = prefs().get_string(kGameOver, "");
    if (outcome == kMissionCompleted) {
        _Episode_Completed->set_active(true);
        // Only a win in the newest unlocked episode unlocks another: with 3 unlocked, winning
        // episode 3 stores 4, while winning episode 2 again leaves 3.
        if (unlocked_episodes() == current_episode() && unlocked_episodes() < kMostEpisodes) {
            prefs().set_int(kUnlockedEpisodes, unlocked_episodes() + 1);
            open_next();
        }
        if (!isonce) {
            isonce = true;
            request_interstitial();
        }
    } else if (outcome == kCrashed) {
        _Episode_Failed->set_active(true);
        Earning->text = "0";
    }
    // This also serves replays and failures: with 3 unlocked, a crash in episode 2 still opens
    // Next. After a fresh unlock it repeats the call above, which changes nothing.
    if (current_episode() < unlocked_episodes()) open_next();
    _Total_Earning->text = std::to_string(prefs().get_int(kTotalEarning, 0));
    Earning->text = std::to_string(prefs().get_int(kEarning, 0));
}

// Unlocking goes to 20, but the build has fewer episode scenes: past the last one Next stays
// as the scene set it, so it never leads to a scene the build lacks.
void GameOver::open_next() {
    if (!world().has_scene("Episode" + std::to_string(current_episode() + 1))) return;
    Next->interactable = true;
}

void GameOver::Menu() {
    Loading->set_active(true);
    world().load_scene("Menu");
    request_interstitial();
}

void GameOver::Restart() {
    Loading->set_active(true);
    game_time().time_scale = 1.0f;
    world().load_scene("temp");
}

void GameOver::_Next_Episode() {
    Loading->set_active(true);
    // Restart loads the same scene, so the number stored here is what makes this the next episode.
    prefs().set_int(kCurrentEpisode, current_episode() + 1);
    world().load_scene("temp");
    request_interstitial();
}

void GameOver::fields(FieldVisitor& v) {
    v("Loading", Loading);
    v("Next", Next);
    v("_Total_Earning", _Total_Earning);
    v("Earning", Earning);
    v("_Episode_Completed", _Episode_Completed);
    v("_Episode_Failed", _Episode_Failed);
    v("isonce", isonce);
}

void GameOver::methods(MethodTable<GameOver>& m) {
    m.add("Menu", &GameOver::Menu);
    m.add("Restart", &GameOver::Restart);
    m.add("_Next_Episode", &GameOver::_Next_Episode);
}

}  // namespace furrow
