#pragma once
// The furrow command's flags, and the headless game they ask for. main() reads them and runs the
// headless game here or the desktop game (src/app/desktop/).

#include <filesystem>
#include <optional>
#include <string>

#include "app/autoplay.hpp"
#include "app/desktop_options.hpp"
#include "app/headless_game.hpp"

namespace furrow {

struct CommandLine {
    bool headless = false;
    bool verbose = false;
    bool autoplay = false;
    AutoplayOptions play;
    bool episodes = false;  // --episodes: the autoplay plays every episode
    int vehicle = -1;       // --vehicle: the episodes' garage vehicle, -1 when not given
    bool levels = false;    // --level or --all: with --episodes, the levels are played first
    std::optional<std::string> script;
    bool hash = false;                                // --hash: print the state hash at the end
    std::optional<std::filesystem::path> hash_trace;  // --hash-trace: every frame's state hash
    std::optional<std::filesystem::path> record;      // --record with --autoplay: its input as a script
    HeadlessOptions game;
    DesktopOptions desktop;
    long long frames = 600;
};

/// Reads the flags into `line` and sets the log's echo. An exit status when the command line is
/// bad or asks only for help (the usage or the problem is printed), nothing when the game runs.
std::optional<int> parse_command_line(int argc, char** argv, CommandLine& line);

/// Runs the headless game as the flags ask (a script, the autoplay or plain frames from boot);
/// returns the process exit status.
int run_headless(const CommandLine& line);

}  // namespace furrow
