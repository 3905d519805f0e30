#pragma once
// The game without a window, GL or audio device: a fixed frame time and a seed make every run
// reproducible. Tests, automation scripts, the autoplay bot and the benchmarks run this way.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/world.hpp"

namespace furrow {

/// The scene the game starts in.
inline constexpr const char* kFirstScene = "Splash";

/// The most frames one request may advance the headless game (a script's `frames`, `wait` or
/// `gametime`, `--frames`): 4.6 hours of game at the default 1/60 s, so that no number given can
/// make a run go on for ever.
inline constexpr std::uint64_t kMaxAdvanceFrames = 1'000'000;

struct HeadlessOptions {
    std::optional<std::filesystem::path> prefs_file;  // none: an empty store in memory
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::filesystem::path asset_dir = World::default_asset_dir();
};

class HeadlessGame {
public:
    explicit HeadlessGame(const HeadlessOptions& options);
    ~HeadlessGame();

    World& world() { return world_; }
    float dt() const { return dt_; }
    /// One frame of the fixed frame time; none once the game has asked to quit.
    void frame() {
        if (!world_.quit_requested()) world_.frame(dt_);
    }
    /// Loads a scene and runs until its first frame is done. "" or what went wrong.
    std::string enter_scene(const std::string& name);

private:
    World world_;
    float dt_;
};

}  // namespace furrow
