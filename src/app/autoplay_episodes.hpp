#pragma once
// The autoplay bot in the episode family: plays episodes from a fresh store through the
// on-screen controls only, each entered by the way a player enters it: the first through the
// episode selection (all of them) or the restart relay "temp" with "CurrentEpisode" stored
// (one), the ones after a win through the results screen's Next. Each episode's steps are its
// plan (assets/autoplay/EpisodeN.json); the episode counts as won when the results screen shows
// the success panel. Prints a line per step and a table of episode, result, game time and
// earnings; exit 0 only when every requested episode reaches "MissionCompleted", 2 (with the
// problem on `err`) when a plan cannot be used.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless_game.hpp"

namespace furrow {

struct EpisodeAutoplayOptions {
    HeadlessOptions game;  // prefs_file is ignored: the run starts from a fresh store
    std::vector<int> episodes;  // in order; the first is entered fresh, the rest follow on
    bool from_selection = false;  // enter the first through the episode selection, not "temp"
    int vehicle = 0;  // the garage vehicle driven: stored as owned and chosen before the start
    /// Plays in this game, reseeded, from the store as it is, instead of in a fresh game (as
    /// AutoplayOptions::session).
    HeadlessGame* session = nullptr;
};

struct EpisodeAutoplayResult {
    std::string episode;  // "Episode3"
    std::string result;   // won, failed or stuck
    double game_time = 0.0;  // from the episode's first frame to its results
    int earnings = 0;        // the stored "Earning" the results screen shows
    float clock = 0.0f;      // the episode clock when its first frame is done
    std::string note;
    std::uint64_t state_hash = 0;  // the game's state hash when the episode ended
};

int run_episode_autoplay(const EpisodeAutoplayOptions& options, std::ostream& out, std::ostream& err,
                         std::vector<EpisodeAutoplayResult>* results = nullptr);

}  // namespace furrow
