#pragma once
// The game's sound clips, made by code at start so that nothing is downloaded: the engine loop,
// the interface click, win and fail stings, harvesting and water, the ambience and two music
// loops. The headless game sets their lengths into the audio model, so that sources end at the
// same moments with or without a sound device.

#include <span>
#include <string_view>
#include <vector>

namespace furrow {

struct GameClip {
    std::string_view name;
    float seconds;
    bool loops;  // made to loop without a seam
};

/// Every clip the game has, by the name scenes and behaviours give an AudioSource.
std::span<const GameClip> game_clips();

/// What a clip of an unknown name sounds like: a soft click.
inline constexpr std::string_view kFallbackClip = "soft_click";

/// Sets each clip's length into the audio model (set_clip_length).
void register_game_clip_lengths();

/// The clip's mono samples at `rate` per second, within -1..1; an unknown name gives the soft
/// click. The same name and rate always give the same samples.
std::vector<float> synthesise_clip(std::string_view name, int rate);

}  // namespace furrow
