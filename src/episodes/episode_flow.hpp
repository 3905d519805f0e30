#pragma once
// How episode runs move between scenes. An episode scene is "Episode" followed by its number.
//
// A run ends with its outcome going to the results scene "GameOver" through the store
// ("GameOver", "Earning") and that scene is loaded in the background. The first hand-off of a
// run decides it: while one is under way, a later crash, fall, time-out or arrival changes
// nothing, so a success is never reported as a crash or the reverse.

#include <memory>
#include <string>
#include <string_view>

namespace furrow {

struct AsyncLoad;

inline constexpr std::string_view kCrashed = "Crashed";
inline constexpr std::string_view kMissionCompleted = "MissionCompleted";
inline constexpr std::string_view kResultsScene = "GameOver";
/// The last episode scene the build has ("Episode1" to "Episode6").
inline constexpr int kLastEpisode = 6;

/// The episode being played ("CurrentEpisode", 1-based), 0 before any.
int current_episode();

/// The episode number of a scene name "EpisodeN" (N from 1, no leading zero), or 0.
int episode_number(std::string_view scene);

/// Stores the outcome and the run's earnings and starts loading "GameOver"; a success also adds
/// the earnings to "TotalEarning", the money the garage spends. Returns the load to wait for, or
/// null when this run has already handed off an outcome.
std::shared_ptr<AsyncLoad> hand_off_outcome(std::string_view outcome, int earning);

/// The counted interstitial request, skipped when the run has no ad object.
void request_interstitial();

}  // namespace furrow
