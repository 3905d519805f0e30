// The full autoplay at length, in one process: every level and then every episode, ROUNDS times,
// as `furrow --headless --autoplay` and `--autoplay --episodes` play them. After each round it
// prints how many were won and the round's peak resident memory (the peak is reset before each
// round), so that memory which grows from round to round shows. Built with the asan preset, each
// round ends with a leak check (LeakSanitizer prints what leaked), and so does the program.
// MINUTES, when given, starts no round after that many minutes. Not part of the test suite; run
// it by hand:
//
//   nice build/asan/bench/autoplay_soak/furrow_autoplay_soak [ROUNDS [MINUTES]]   (default 100 rounds)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

// "none", "found" (LeakSanitizer has printed them) or "not checked" (a build without it).
const char* leak_check() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() ? "found" : "none";
#else
    return "not checked";
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    const double minutes = argc > 2 ? std::atof(argv[2]) : 0.0;
    if (rounds < 1 || minutes < 0.0) {
        std::fprintf(stderr, "usage: furrow_autoplay_soak [ROUNDS [MINUTES]]\n");
        return 2;
    }
    furrow::log_set_echo(false);
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    std::vector<long> peaks;
    int failures = 0, leaks = 0;
    for (int round = 1; round <= rounds; ++round) {
        if (minutes > 0.0 && std::chrono::duration<double>(Clock::now() - began).count() > minutes * 60.0) break;
        reset_peak();
        const auto start = Clock::now();
        std::ostringstream out, err;
        std::vector<furrow::AutoplayLevelResult> levels;
        std::vector<furrow::EpisodeAutoplayResult> episodes;
        const int level_status = furrow::run_autoplay(furrow::AutoplayOptions{}, out, err, &levels);
        furrow::EpisodeAutoplayOptions e;
        e.from_selection = true;
        for (int n = 1; n <= furrow::kLastEpisode; ++n) e.episodes.push_back(n);
        const int episode_status = furrow::run_episode_autoplay(e, out, err, &episodes);
        const auto won = [](const auto& r) { return r.result == "won"; };
        const long levels_won = std::count_if(levels.begin(), levels.end(), won);
        const long episodes_won = std::count_if(episodes.begin(), episodes.end(), won);
        // Each autoplay's own verdict: a plan that could not be used (status 2) plays nothing.
        failures += level_status != 0 || episode_status != 0;
        if (level_status == 2 || episode_status == 2) std::fprintf(stderr, "%s", err.str().c_str());
        peaks.push_back(status_kb("VmHWM"));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const char* leaked = leak_check();
        leaks += std::string(leaked) == "found";
        std::printf(
            "round %3d: levels won %ld/%zu, episodes won %ld/%zu, max RSS %ld kB, RSS after %ld kB, log lines %zu, "
            "leaks %s, %.0f s\n",
            round, levels_won, levels.size(), episodes_won, episodes.size(), peaks.back(), status_kb("VmRSS"),
            furrow::log_lines().size(), leaked, seconds);
        std::fflush(stdout);
    }
    if (peaks.empty()) return 2;
    std::printf(
        "%zu rounds; max RSS: first round %ld kB, last round %ld kB, largest %ld kB; rounds not all won: %d; "
        "rounds with leaks: %d\n",
        peaks.size(), peaks.front(), peaks.back(), *std::max_element(peaks.begin(), peaks.end()), failures, leaks);
    return failures == 0 && leaks == 0 ? 0 : 1;
}
