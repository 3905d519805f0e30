#pragma once
// The furrow command's flags, and the headless game they ask for. main() reads them and runs the
// headless game here or the desktop game (src/app/desktop/).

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
    std::optional<std::string> script;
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
