#include "app/command_line.hpp"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay.hpp"
#include "app/headless_game.hpp"
#include "app/script_runner.hpp"
#include "platform/log.hpp"

namespace furrow {
namespace {

constexpr const char* kUsage =
    "usage: furrow [--headless] [options]\n"
    "  --headless            run without a window, GL or audio device\n"
    "  --script FILE         run an automation script (headless); exit 0 when every expect holds,\n"
    "                        1 at the first failing line, 2 for a malformed script\n"
    "  --autoplay            play levels as a player would along assets/autoplay/SCENE.json (headless);\n"
    "                        exit 0 only when every level is won\n"
    "  --level N | --all     the autoplay's level, or all of them (the default)\n"
    "  --scene NAME          the autoplay's scene (default MainGameplay)\n"
    "  --prefs FILE          the preference file (default: in memory for scripts)\n"
    "  --seed N              seed of the game's random numbers (default 1)\n"
    "  --dt SECONDS          fixed frame time of the headless game (default 1/60)\n"
    "  --frames N            headless without a script: frames to run from boot (default 600)\n"
    "  --verbose             echo every log line, not only warnings and errors\n"
    "  --help                this text\n";

void print_usage(std::ostream& out) { out << kUsage << kDesktopUsage; }

template <class T>
bool parse_number(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Returns an exit status when the command line is bad or asks only for help.
std::optional<int> parse(int argc, char** argv, CommandLine& o) {
    bool scene_given = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            print_usage(std::cout);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--script" && value(v)) {
            o.script = std::string(v);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--all") {
            o.play.levels.clear();
        } else if (a == "--level" && value(v)) {
            int n = -1;
            if (!parse_number(v, n) || n < 0) {
                std::cerr << "furrow: --level takes a level number, not '" << v << "'\n" << kUsage;
                return 2;
            }
            o.play.levels = {n};
        } else if (a == "--scene" && value(v)) {
            o.play.scene = std::string(v);
            scene_given = true;
        } else if (a == "--prefs" && value(v)) {
            o.game.prefs_file = std::string(v);
        } else if (a == "--seed" && value(v)) {
            if (!parse_number(v, o.game.seed)) {
                std::cerr << "furrow: --seed takes a whole number, not '" << v << "'\n" << kUsage;
                return 2;
            }
        } else if (a == "--dt" && value(v)) {
            double dt = 0;
            std::string s(v);
            char* end = nullptr;
            dt = std::strtod(s.c_str(), &end);
            if (end != s.c_str() + s.size() || !(dt > 0.0 && dt <= 1.0)) {
                std::cerr << "furrow: --dt takes seconds between 0 and 1, not '" << v << "'\n" << kUsage;
                return 2;
            }
            o.game.dt = static_cast<float>(dt);
        } else if (a == "--frames" && value(v)) {
            if (!parse_number(v, o.frames) || o.frames < 0) {
                std::cerr << "furrow: --frames takes a whole number, not '" << v << "'\n" << kUsage;
                return 2;
            }
        } else if (is_desktop_flag(a) && value(v)) {
            if (std::string problem = set_desktop_flag(o.desktop, a, v); !problem.empty()) {
                std::cerr << "furrow: " << problem << "\n" << kUsage;
                return 2;
            }
        } else {
            bool known = is_desktop_flag(a) || a == "--script" || a == "--level" || a == "--scene" || a == "--prefs" || a == "--seed" || a == "--dt" || a == "--frames";
            std::cerr << "furrow: " << (known ? "missing value for " : "unknown option ") << a << "\n" << kUsage;
            return 2;
        }
    }
    // --scene names the autoplay's scene headless and the scene to start in on the desktop.
    if (scene_given && !o.headless)
        if (std::string problem = set_desktop_flag(o.desktop, "--scene", o.play.scene); !problem.empty()) {
            std::cerr << "furrow: " << problem << "\n" << kUsage;
            return 2;
        }
    if (o.headless && o.desktop.any()) {
        std::cerr << "furrow: the desktop game's flags do not go with --headless\n" << kUsage;
        return 2;
    }
    if (o.autoplay && (!o.headless || o.script)) {
        std::cerr << "furrow: --autoplay runs headless, without a script; add --headless\n" << kUsage;
        return 2;
    }
    if (o.script && !o.headless) {
        std::cerr << "furrow: --script runs headless; add --headless\n" << kUsage;
        return 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> parse_command_line(int argc, char** argv, CommandLine& line) {
    if (auto status = parse(argc, argv, line)) return status;
    log_set_echo(true, line.verbose ? LogLevel::info : LogLevel::warning);
    return std::nullopt;
}

int run_headless(const CommandLine& o) {
    if (o.autoplay) {
        AutoplayOptions play = o.play;
        play.game = o.game;
        return run_autoplay(play, std::cout);
    }
    HeadlessGame game(o.game);
    if (o.script) {
        ScriptRunner runner(game, std::cout);
        ScriptResult r = runner.run_file(*o.script);
        if (r.exit_code != 0) std::cerr << r.message << "\n";
        else std::cout << "script passed: " << *o.script << "\n";
        return r.exit_code;
    }
    if (std::string problem = game.enter_scene(kFirstScene); !problem.empty()) {
        std::cerr << "furrow: " << problem << "\n";
        return 1;
    }
    for (long long f = 0; f < o.frames && !game.world().quit_requested(); ++f) game.frame();
    std::cout << "ran " << game.world().time().frame_count << " frames; scene '" << game.world().active_scene().name()
              << "'\n";
    return 0;
}

}  // namespace furrow
