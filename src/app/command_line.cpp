/*
 * Reads the flags into a CommandLine, then runs the headless game they describe. Parsing has two
 * stages: arguments are taken left to right with each value checked alone, and combinations are
 * judged once all of them are known, so the order of flags does not affect those checks.
 * run_headless repeats none of the combination checks and relies on a CommandLine that passed
 * them; it chooses the autoplay first, then a script, then plain frames. Status 2 covers a bad
 * command line, an output file that cannot be opened and malformed input, while 1 means the run
 * itself failed.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay.hpp"
#include "app/autoplay_episodes.hpp"
#include "app/headless_game.hpp"
#include "app/input_recorder.hpp"
#include "app/script_runner.hpp"
#include "episodes/episode_flow.hpp"
#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/printable_text.hpp"

namespace furrow {
namespace {

constexpr const char* kUsage =
    "usage: furrow [--headless] [options]\n"
    "  --headless            run without a window, GL or audio device\n"
    "  --script FILE         run an automation script (headless); exit 0 when every expect holds,\n"
    "                        1 at the first failing line, 2 for a malformed script or scene file\n"
    "  --autoplay            play levels as a player would along assets/autoplay/SCENE.json (headless),\n"
    "                        each from a fresh store; exit 0 only when every level is won,\n"
    "                        2 for a malformed plan or scene file\n"
    "  --level N | --all     the autoplay's level, or all of them (the default)\n"
    "  --scene NAME          the autoplay's scene (default MainGameplay); EpisodeN plays that episode,\n"
    "                        entered through the restart relay \"temp\"\n"
    "  --episodes            the autoplay plays Episode1..Episode6 in a row from a fresh store: the first\n"
    "                        through the episode selection, each next one through the results' Next;\n"
    "                        with --level N or --all, after the levels\n"
    "  --vehicle N           the garage vehicle the episodes' autoplay drives (0, 1 or 2; stored as bought)\n"
    "  --prefs FILE          the preference file (default: in memory for scripts)\n"
    "  --seed N              seed of the game's random numbers (default 1)\n"
    "  --dt SECONDS          fixed frame time of the headless game, 0.0001 to 1 (default 1/60)\n"
    "  --frames N            headless without a script: frames to run from boot (default 600)\n"
    "  --hash                print the state hash (16 hex digits over every object's path, active flag\n"
    "                        and transform, and every stored value) when the run ends: 'state hash H'\n"
    "                        after a script or --frames, 'LEVEL: state hash H' after each autoplay game\n"
    "  --hash-trace FILE     write 'FRAME HASH' for every frame run headless, to compare runs tick by tick\n"
    "  --record FILE         with --autoplay: play everything asked in one game and write its input as a\n"
    "                        script that replays it (furrow --headless --script FILE)\n"
    "  --verbose             echo every log line, not only warnings and errors\n"
    "  --help                this text\n"
    "  One request advances at most 1000000 frames (--frames, a script's frames, wait and\n"
    "  gametime: 4.6 hours of game at 1/60 s); a script asking for more is malformed, and\n"
    "  gametime fails when the time scale stays too low to finish within that.\n";

// Help shows both usage texts on the stream it is given; a bad command line prints the headless
// text alone, to the error stream.
void print_usage(std::ostream& out) { out << kUsage << kDesktopUsage; }

// The limit is typed by hand in the usage string, so changing the constant stops the build here
// until the text is changed with it.
static_assert(kMaxAdvanceFrames == 1'000'000, "the usage text gives the frame limit");

template <class T>
bool parse_number(std::string_view s, T& out) {
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // checked as well: "12x" parses as 12 but leaves the x and is refused. Empty text, leading
    // spaces and a plus sign fail too, and out then keeps its old value.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A bad command line: one line naming what is wrong (its bytes escaped), the usage, status 2.
int bad_command_line(const std::string& problem) {
    std::cerr << "furrow: " << printable(problem) << "\n" << kUsage;
    return 2;
}

std::string quoted(std::string_view v) { return "'" + std::string(v) + "'"; }

// Returns an exit status when the command line is bad or asks only for help.
std::optional<int> parse(int argc, char** argv, CommandLine& o) {
    // These note that a flag was written, which the stored values cannot show: `--frames 600`
    // leaves the same number as no flag at all. The combination checks after the loop need the
    // difference.
    bool scene_given = false, level_given = false, prefs_given = false, frames_given = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument whatever it looks like, so `--script --hash` names a script
        // called "--hash". When nothing follows it returns false without moving i, the condition
        // of that branch fails, and the argument falls through to the last else, which reports the
        // missing value.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            print_usage(std::cout);
            // Help ends parsing at once: arguments after it are not looked at, but a bad one
            // before it has already been reported.
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--hash") {
            o.hash = true;
        } else if (a == "--hash-trace" && value(v)) {
            if (v.empty()) return bad_command_line("--hash-trace takes a file");
            o.hash_trace = std::string(v);
        } else if (a == "--script" && value(v)) {
            o.script = std::string(v);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--episodes") {
            o.episodes = true;
        } else if (a == "--vehicle" && value(v)) {
            // Negative numbers must be refused here because -1 in this field means that no vehicle
            // was given.
            if (!parse_number(v, o.vehicle) || o.vehicle < 0 || o.vehicle > 2)
                return bad_command_line("--vehicle takes a garage vehicle, 0, 1 or 2, not " + quoted(v));
        } else if (a == "--all") {
            // An empty list stands for all levels. The last of --level and --all wins: `--level 3
            // --all` plays them all, and `--level 1 --level 2` plays just level 2.
            o.play.levels.clear();
            level_given = true;
        } else if (a == "--level" && value(v)) {
            int n = -1;
            if (!parse_number(v, n) || n < 0) return bad_command_line("--level takes a level number, not " + quoted(v));
            o.play.levels = {n};
            level_given = true;
        } else if (a == "--scene" && value(v)) {
            o.play.scene = std::string(v);
            scene_given = true;
        } else if (a == "--prefs" && value(v)) {
            // The path is checked while parsing, before any game is created. The reason is printed
            // without the usage text, since the flag itself was written correctly.
            if (std::string why = not_a_store(std::string(v)); !why.empty()) {
                std::cerr << "furrow: --prefs " << printable(v) << " " << why << "\n";
                return 2;
            }
            o.game.prefs_file = std::string(v);
            prefs_given = true;
        } else if (a == "--seed" && value(v)) {
            if (!parse_number(v, o.game.seed)) return bad_command_line("--seed takes a whole number, not " + quoted(v));
        } else if (a == "--dt" && value(v)) {
            double dt = 0;
            // The range test is negated so that "nan", which from_chars accepts, fails it. Parsing
            // as a double also matters at the lower end: 0.0001 rounded to a float is slightly
            // below the double 0.0001 and would be refused.
            if (!parse_number(v, dt) || !(dt >= 0.0001 && dt <= 1.0))
                return bad_command_line("--dt takes seconds from 0.0001 to 1, not " + quoted(v));
            o.game.dt = static_cast<float>(dt);
        } else if (a == "--frames" && value(v)) {
            if (!parse_number(v, o.frames) || o.frames < 0 || o.frames > static_cast<long long>(kMaxAdvanceFrames))
                return bad_command_line("--frames takes a whole number from 0 to " + std::to_string(kMaxAdvanceFrames) +
                                        ", not " + quoted(v));
            frames_given = true;
        } else if (is_desktop_flag(a) && value(v)) {
            if (std::string problem = set_desktop_flag(o.desktop, a, v); !problem.empty()) return bad_command_line(problem);
        } else {
            // A flag that takes a value needs an entry here as well as its own branch above;
            // without it, leaving out the value would be reported as an unknown option.
            bool known = is_desktop_flag(a) || a == "--script" || a == "--level" || a == "--scene" || a == "--prefs" ||
                         a == "--seed" || a == "--dt" || a == "--frames" || a == "--vehicle" || a == "--hash-trace";
            return bad_command_line((known ? "missing value for " : "unknown option ") + std::string(a));
        }
    }
    // --record writes the autoplay's input headless and the player's on the desktop.
    if (o.headless && o.autoplay && o.desktop.record) {
        o.record = std::move(o.desktop.record);
        // Moving from an optional leaves it engaged, so without the reset the desktop options
        // would still hold a record and the check for desktop flags below could refuse a valid
        // headless recording.
        o.desktop.record.reset();
    }
    // --scene names the autoplay's scene headless and the scene to start in on the desktop.
    if (scene_given && !o.headless)
        if (std::string problem = set_desktop_flag(o.desktop, "--scene", o.play.scene); !problem.empty())
            return bad_command_line(problem);
    if (o.headless && o.desktop.any()) return bad_command_line("the desktop game's flags do not go with --headless");
    if (o.autoplay && (!o.headless || o.script))
        return bad_command_line("--autoplay runs headless, without a script; add --headless");
    if (o.autoplay && prefs_given)
        return bad_command_line("--prefs does not go with --autoplay: every level starts from a fresh store");
    if (level_given && !o.autoplay) return bad_command_line("--level and --all go with --headless --autoplay");
    if (scene_given && o.headless && !o.autoplay)
        return bad_command_line("--scene goes with --autoplay (or, without --headless, the desktop game)");
    if (o.script && !o.headless) return bad_command_line("--script runs headless; add --headless");
    if (frames_given && (!o.headless || o.script || o.autoplay))
        return bad_command_line("--frames goes with --headless alone (no script, no autoplay)");
    // Episodes are played either through --episodes or by naming one as the scene. The check
    // further down refuses mixtures where a flag would have no use: `--episodes --scene
    // MainGameplay` without --level or --all, because no levels would be played in that scene, and
    // `--scene Episode3 --level 2`, because an episode has no level to choose.
    const bool episode_play = o.episodes || episode_number(o.play.scene) > 0;
    if ((o.episodes || o.vehicle >= 0) && !o.autoplay)
        return bad_command_line("--episodes and --vehicle go with --headless --autoplay");
    // With --episodes, --level or --all add the levels (and --scene names their scene).
    if (o.autoplay && episode_play &&
        (o.episodes ? episode_number(o.play.scene) > 0 || (scene_given && !level_given) : level_given))
        return bad_command_line(
            "the episodes' autoplay takes --episodes or --scene EpisodeN; --level or --all go with --episodes only");
    if ((o.hash || o.hash_trace) && !o.headless) return bad_command_line("--hash and --hash-trace go with --headless");
    // Kept for run_autoplays, which cannot tell from the level list whether --all was given or
    // nothing was.
    o.levels = level_given;
    if (o.vehicle >= 0 && !episode_play)
        return bad_command_line("--vehicle goes with the episodes' autoplay (--episodes or --scene EpisodeN)");
    return std::nullopt;
}

}  // namespace

std::optional<int> parse_command_line(int argc, char** argv, CommandLine& line) {
    // On an early exit the log echo stays as it was and line may be partly filled, so a caller
    // must not run a game from it.
    if (auto status = parse(argc, argv, line)) return status;
    log_set_echo(true, line.verbose ? LogLevel::info : LogLevel::warning);
    return std::nullopt;
}

namespace {

// The levels, the episodes or both, each level in a fresh game, or all in one recorded game.
int run_autoplays(const CommandLine& o, const HeadlessOptions& game) {
    // Levels are played unless episodes alone were asked for: `--episodes` skips them, `--episodes
    // --all` plays both, and no choice at all plays levels.
    const bool episodes = o.episodes || episode_number(o.play.scene) > 0;
    const bool levels = !episodes || o.levels;
    // The order of these three matters: locals are destroyed in reverse, so the recorder goes
    // before the file it writes to and the session whose world it was given.
    std::optional<HeadlessGame> session;
    std::ofstream record_file;
    std::unique_ptr<InputRecorder> recorder;
    if (o.record) {
        // Opened before any game starts, so a path that cannot be written ends the run at once
        // instead of after a long autoplay.
        record_file.open(*o.record, std::ios::binary | std::ios::trunc);
        if (!record_file) {
            std::cerr << "furrow: --record: cannot write " << printable(o.record->string()) << "\n";
            return 2;
        }
        HeadlessOptions fresh = game;
        // The recording's start describes no stored preferences, so the recorded game must not
        // begin with any from a file, or the replay would start from a different state.
        fresh.prefs_file.reset();
        session.emplace(fresh);
        RecordingStart start{"the autoplay", "", game.dt, game.seed, ""};
        recorder = std::make_unique<InputRecorder>(record_file, session->world(), start);
        session->record_to(recorder.get());
    }
    // Null unless recording. Levels and episodes both receive this pointer, which is how one
    // recording comes to hold everything that was asked for.
    HeadlessGame* shared = session ? &*session : nullptr;
    auto print_hash = [&](const std::string& label, std::uint64_t hash) {
        if (o.hash) std::cout << label << ": state hash " << hash_text(hash) << "\n";
    };
    int status = 0;
    if (levels) {
        AutoplayOptions play = o.play;
        play.game = game;
        play.session = shared;
        std::vector<AutoplayLevelResult> rows;
        status = run_autoplay(play, std::cout, std::cerr, &rows);
        // A row named after the scene itself keeps that name as its label; others are printed as,
        // for example, "level 3: state hash ...".
        for (const AutoplayLevelResult& r : rows)
            print_hash(r.level == play.scene ? r.level : "level " + r.level, r.state_hash);
    }
    // Malformed input (2) stops the run here, but levels that merely failed (1) still let the
    // episodes play. The larger status is kept below, so levels at 1 and episodes at 0 give 1.
    if (episodes && status != 2) {
        EpisodeAutoplayOptions e;
        e.game = game;
        e.session = shared;
        // -1, meaning no --vehicle, becomes vehicle 0.
        e.vehicle = std::max(o.vehicle, 0);
        e.from_selection = o.episodes;
        if (o.episodes)
            for (int n = 1; n <= kLastEpisode; ++n) e.episodes.push_back(n);
        else
            e.episodes = {episode_number(o.play.scene)};
        std::vector<EpisodeAutoplayResult> rows;
        status = std::max(status, run_episode_autoplay(e, std::cout, std::cerr, &rows));
        for (const EpisodeAutoplayResult& r : rows) print_hash(r.episode, r.state_hash);
    }
    if (recorder) {
        // Finished whatever the status, so a failed autoplay leaves a complete recording as well.
        // The session is then detached, because it holds a bare pointer to a recorder that is
        // destroyed before it.
        recorder->finish();
        session->record_to(nullptr);
        std::cout << "recorded " << session->world().time().frame_count << " frames of the autoplay to "
                  << printable(o.record->string()) << "\n";
    }
    return status;
}

}  // namespace

int run_headless(const CommandLine& o) {
    // A copy, so that the trace stream can be added without changing the caller's command line.
    HeadlessOptions options = o.game;
    std::ofstream trace;
    if (o.hash_trace) {
        trace.open(*o.hash_trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << "furrow: --hash-trace: cannot write " << printable(o.hash_trace->string()) << "\n";
            return 2;
        }
        // The game gets a bare pointer to this local stream. The stream is declared before the
        // game and so outlives it; the autoplay also returns before it goes away.
        options.hash_trace = &trace;
    }
    if (o.autoplay) return run_autoplays(o, options);
    HeadlessGame game(options);
    auto print_hash = [&] {
        if (o.hash) std::cout << "state hash " << hash_text(game.world().state_hash()) << "\n";
    };
    if (o.script) {
        ScriptRunner runner(game, std::cout);
        ScriptResult r = runner.run_file(*o.script);
        if (r.exit_code != 0) std::cerr << r.message << "\n";
        else std::cout << "script passed: " << printable(*o.script) << "\n";
        // A failed expect (1) still has an end state worth comparing, so its hash is printed; a
        // malformed script (2) prints none.
        if (r.exit_code != 2) print_hash();
        return r.exit_code;
    }
    // The count is taken before entering the scene, because the returned problem is just text: if
    // the count has changed afterwards, a scene file failed to load and the status is 2, otherwise
    // it is 1.
    const std::uint64_t failed_loads = game.world().failed_scene_loads();
    if (std::string problem = game.enter_scene(kFirstScene); !problem.empty()) {
        std::cerr << "furrow: " << printable(problem) << "\n";
        return game.world().failed_scene_loads() != failed_loads ? 2 : 1;  // a malformed scene file is bad input
    }
    // The game may ask to quit before the count is reached, so the line below prints the world's
    // own frame count and not the number requested. With `--frames 0` the scene is entered and no
    // frame is run by this loop.
    for (long long f = 0; f < o.frames && !game.world().quit_requested(); ++f) game.frame();
    std::cout << "ran " << game.world().time().frame_count << " frames; scene '" << game.world().active_scene().name()
              << "'\n";
    print_hash();
    return 0;
}

}  // namespace furrow
