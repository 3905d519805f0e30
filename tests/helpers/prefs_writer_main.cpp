// Test helper: opens the preference file named on the command line and stores a new round of
// values forever, alternating explicit saves with deferred flushes, until it is killed. After
// each explicit save, which is on disk when it returns, it writes the round's number (a native
// 32-bit int) to stdout, so that whoever kills it knows the newest round it must find; a reader
// that stops listening is no reason to stop.

#include "platform/preferences.hpp"
#include "prefs_rounds.hpp"

#include <csignal>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace {

void report(std::int32_t round) { [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, &round, sizeof round); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    furrow::Preferences prefs;
    prefs.open(argv[1]);
    std::int32_t round = prefs.get_int("round", 0) + 1;
    furrow::prefs_rounds::write(prefs, round);
    prefs.save();
    report(round);

    for (;;) {
        ++round;
        furrow::prefs_rounds::write(prefs, round);
        // Odd rounds go through the writer thread (the clock moves a second a round), even
        // rounds are saved at once, so both paths race for the file.
        if (round % 2 != 0) {
            prefs.tick(static_cast<double>(round));
        } else {
            prefs.save();
            if (!prefs.dirty()) report(round);
        }
    }
}
