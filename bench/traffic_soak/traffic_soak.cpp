// The road episodes' traffic and people over a long headless run (not in the test suite; run by
// hand): build/default/bench/furrow_traffic_soak [--seconds S] [--dt DT] [SCENE ...]
//
// Each scene (by default Episode4, Episode5, Episode6, TrafficYard and EpisodeSelection) runs for
// S seconds of game time (600 unless told) from a fresh store: an episode is entered as the
// episode selection enters it, its briefing started and its clock held, the chosen vehicle left
// standing at its spawn point. It prints a table per scene and every fault the watch saw (a
// traffic vehicle stuck, off its road or in a pile-up, a walker stuck or astray, the scene
// ending), and exits 0 only when there were none.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_types.hpp"
#include "app/headless_game.hpp"
#include "app/traffic_watch.hpp"
#include "platform/log.hpp"

using namespace furrow;

namespace {

int usage() {
    std::cerr << "usage: furrow_traffic_soak [--seconds S] [--dt DT] [SCENE ...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 600.0;
    float dt = 1.0f / 60.0f;
    std::vector<std::string> scenes;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--seconds" && k + 1 < argc)
            seconds = std::atof(argv[++k]);
        else if (a == "--dt" && k + 1 < argc)
            dt = static_cast<float>(std::atof(argv[++k]));
        else if (a.starts_with("--"))
            return usage();
        else
            scenes.push_back(a);
    }
    if (seconds <= 0.0 || seconds > 86400.0 || dt < 1e-4f || dt > 1.0f) return usage();
    if (scenes.empty()) scenes = {"Episode4", "Episode5", "Episode6", "TrafficYard", "EpisodeSelection"};

    log_set_echo(false);
    register_game_types();
    int faults = 0;
    for (const std::string& scene : scenes) {
        HeadlessOptions options;
        options.dt = dt;
        HeadlessGame game(options);
        if (std::string problem = enter_watched_scene(game, scene); !problem.empty()) {
            std::cout << scene << ": " << problem << "\n";
            ++faults;
            continue;
        }
        auto started = std::chrono::steady_clock::now();
        TrafficWatchReport report = watch_traffic(game, seconds);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << format_report(report);
        std::printf("  %.1f s of wall time\n", wall);
        for (const std::string& p : report.problems()) {
            std::cout << "  FAULT: " << p << "\n";
            ++faults;
        }
    }
    std::cout << (faults == 0 ? "no faults\n" : std::to_string(faults) + " faults\n");
    return faults == 0 ? 0 : 1;
}
