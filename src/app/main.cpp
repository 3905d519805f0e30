// The furrow program: the command line picks the headless game, or the desktop game when the
// build has one (FURROW_DESKTOP).

#include <csignal>
#include <iostream>

#include "app/command_line.hpp"
#if FURROW_DESKTOP
#include "app/desktop/desktop_game.hpp"
#endif

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write then fails with "File too large", which the
    // preference store reports, instead of the signal killing the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    furrow::CommandLine line;
    if (std::optional<int> status = furrow::parse_command_line(argc, argv, line)) return *status;
    if (line.headless) return furrow::run_headless(line);
#if FURROW_DESKTOP
    return furrow::run_desktop_game(line.game, line.desktop);
#else
    std::cerr << "furrow: this build is headless only (configured with FURROW_DESKTOP=OFF); run it with --headless\n";
    return 2;
#endif
}
