#pragma once
// The autoplay bot: plays levels from a fresh store the way a player would, pressing only the
// on-screen controls and reading what the screen shows, along the scene's plan
// (assets/autoplay/SCENE.json). Prints a progress line per step and a table of results; exit 0
// only when every requested level is won, 1 otherwise, 2 when the plan or the scene file cannot
// be used.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_game.hpp"

namespace furrow {

struct AutoplayOptions {
    HeadlessOptions game;  // prefs_file is not used: every level starts from a fresh store
    std::string scene = "MainGameplay";
    std::vector<int> levels;  // empty: all of the plan's levels
    std::optional<std::filesystem::path> plan_file;  // default: ASSETS/autoplay/SCENE.json
    /// Plays every level in this game, one after the other, instead of in a fresh game each: one
    /// player's session, as a recording (--record) replays it. Each level starts with the random
    /// numbers seeded again and the store as the last level left it, with the level chosen.
    HeadlessGame* session = nullptr;
};

struct AutoplayLevelResult {
    std::string level;   // "3", or the scene's name for a single-plan scene
    std::string result;  // won, failed or stuck
    double game_time = 0.0;
    std::string note;  // why it is stuck ("no plan", "step 4/9 drive_to Gate timed out ...")
    std::uint64_t state_hash = 0;  // the game's state hash when the level ended
};

struct AutoplayPlan;
struct AutoplayStep;

/// Plays steps in a game already running, frame by frame, until the plan's win or fail shows or
/// a step is stuck; prints a line per step to `out`. The game time counts from the call.
AutoplayLevelResult play_autoplay_steps(HeadlessGame& game, const AutoplayPlan& plan, const std::string& label,
                                        const std::vector<const AutoplayStep*>& steps, std::ostream& out);

/// Plays the levels; fills `results` (when given), prints progress and the table to `out` and
/// what stops it (a bad plan or scene file, exit 2) to `err`.
int run_autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                 std::vector<AutoplayLevelResult>* results = nullptr);

}  // namespace furrow
