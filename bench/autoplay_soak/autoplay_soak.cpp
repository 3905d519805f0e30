// The full autoplay at length, in one process: every level and then every episode, ROUNDS times,
// as `furrow --headless --autoplay` and `--autoplay --episodes` play them. After each round it
// prints how many were won and the round's peak resident memory (the peak is reset before each
// round), so that memory which grows from round to round shows; built with the asan preset, a
// leak is reported when the program ends. Not part of the test suite; run it by hand:
//
//   nice build/asan/bench/autoplay_soak/furrow_autoplay_soak [ROUNDS]      (default 100 rounds)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/autoplay_episodes.hpp"
#include "episodes/episode_flow.hpp"
#include "platform/log.hpp"

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long status_kb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// Starts the peak resident memory (VmHWM) over from what is resident now.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: furrow_autoplay_soak [ROUNDS]\n");
        return 2;
    }
    furrow::log_set_echo(false);
    std::vector<long> peaks;
    int failures = 0;
    for (int round = 1; round <= rounds; ++round) {
        reset_peak();
        const auto start = std::chrono::steady_clock::now();
        std::ostringstream out, err;
        std::vector<furrow::AutoplayLevelResult> levels;
        std::vector<furrow::EpisodeAutoplayResult> episodes;
        furrow::run_autoplay(furrow::AutoplayOptions{}, out, err, &levels);
        furrow::EpisodeAutoplayOptions e;
        e.from_selection = true;
        for (int n = 1; n <= furrow::kLastEpisode; ++n) e.episodes.push_back(n);
        furrow::run_episode_autoplay(e, out, err, &episodes);
        const auto won = [](const auto& r) { return r.result == "won"; };
        const long levels_won = std::count_if(levels.begin(), levels.end(), won);
        const long episodes_won = std::count_if(episodes.begin(), episodes.end(), won);
        failures +=
            levels_won != static_cast<long>(levels.size()) || episodes_won != static_cast<long>(episodes.size());
        peaks.push_back(status_kb("VmHWM"));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "round %3d: levels won %ld/%zu, episodes won %ld/%zu, max RSS %ld kB, RSS after %ld kB, log lines %zu, "
            "%.0f s\n",
            round, levels_won, levels.size(), episodes_won, episodes.size(), peaks.back(), status_kb("VmRSS"),
            furrow::log_lines().size(), seconds);
        std::fflush(stdout);
    }
    std::printf("max RSS: first round %ld kB, last round %ld kB, largest %ld kB; rounds not all won: %d\n",
                peaks.front(), peaks.back(), *std::max_element(peaks.begin(), peaks.end()), failures);
    return failures == 0 ? 0 : 1;
}
