// Test helper: opens the preference file named on the command line and stores a new round of
// values forever, alternating explicit saves with deferred flushes, until it is killed.

#include "platform/preferences.hpp"
#include "prefs_rounds.hpp"

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    furrow::Preferences prefs;
    prefs.open(argv[1]);
    std::int32_t round = prefs.get_int("round", 0) + 1;
    furrow::prefs_rounds::write(prefs, round);
    prefs.save();

    // One byte on stdout says the first round is on disk, so the test's kill, however slow
    // this machine, lands among the later writes.
    if (::write(STDOUT_FILENO, "r", 1) != 1) return 3;

    for (;;) {
        ++round;
        furrow::prefs_rounds::write(prefs, round);
        // Odd rounds go through the writer thread (the clock moves a second a round), even
        // rounds are saved at once, so both paths race for the file.
        if (round % 2 != 0)
            prefs.tick(static_cast<double>(round));
        else
            prefs.save();
    }
}
