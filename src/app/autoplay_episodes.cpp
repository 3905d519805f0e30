/*
 * Plays a list of episodes one after another in a single headless game, so the store and the scene
 * one episode leaves behind are what the next starts from. Every plan is loaded and checked before
 * a game exists. An episode is then entered, its scene waited for, and its steps played. The entry
 * helpers return an empty string on success or the reason they failed. Such a reason ends up in
 * that episode's note, and the run goes on with the next one.
 */
#include "app/autoplay_episodes.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>

#include "app/autoplay.hpp"
#include "app/autoplay_plan.hpp"
#include "app/object_query.hpp"
#include "core/preference_keys.hpp"
#include "episodes/episode_flow.hpp"
#include "episodes/time_script.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr double kEntrySeconds = 10.0;  // the relay waits 3 s; a scene load takes a few frames

// The scene and the plan share this stem: 3 gives the scene Episode3 and the plan
// autoplay/Episode3.json.
std::string episode_scene(int n) { return "Episode" + std::to_string(n); }

// Runs frames until `scene` is active and its first frame done, at most `seconds` of frame time.
bool run_until_scene(HeadlessGame& game, const std::string& scene, double seconds) {
    for (double t = 0.0; t <= seconds; t += game.dt()) {
        if (game.world().active_scene().name() == scene) {
            // One more frame once the scene is active, so that callers read its objects, such as
            // the episode clock, after their first update.
            game.frame();
            return true;
        }
        game.frame();
    }
    return false;
}

// Clicks what `query` names; "" or why not.
std::string click(HeadlessGame& game, const std::string& query) {
    std::string why;
    GameObject* target = query_object(game.world(), query, why);
    if (!target) return why;
    return game.click(*target);
}

// The stored value never goes down: with 5 stored, entering episode 3 leaves 5, and a store
// without the key counts as 0.
void raise_unlocked(Preferences& p, int n) { p.set_int(kUnlockedEpisodes, std::max(p.get_int(kUnlockedEpisodes, 0), n)); }

// The restart relay with the episode stored, as Restart and Next do, once the scene change under
// way (to the results) is over.
std::string enter_through_relay(HeadlessGame& game, int n) {
    for (double t = 0.0; game.world().loading() && t <= kEntrySeconds; t += game.dt()) game.frame();
    Preferences& p = game.world().prefs();
    // Both keys are stored before "temp" is entered, because the relay goes by the stored episode.
    p.set_int(kCurrentEpisode, n);
    raise_unlocked(p, n);
    return game.enter_scene("temp");
}

// The episode selection's button for episode n: child n-1 of its episode container.
std::string enter_from_selection(HeadlessGame& game, int n) {
    raise_unlocked(game.world().prefs(), n);
    if (std::string problem = game.enter_scene("EpisodeSelection"); !problem.empty()) return problem;
    std::string why;
    GameObject* container = query_object(game.world(), "@LevelSelectionManager._Episode_Container", why);
    if (!container) return "the episode selection has no episode buttons (" + why + ")";
    // Episodes count from 1 and children from 0, so episode 3 needs at least three children and
    // clicks child 2.
    if (container->transform().child_count() < n) return "the episode selection has no button for episode " + std::to_string(n);
    return game.click(container->transform().child(n - 1)->game_object());
}

void print_table(const std::vector<EpisodeAutoplayResult>& rows, std::ostream& out) {
    char line[256];
    std::snprintf(line, sizeof line, "%-10s %-7s %10s %9s %8s  %s\n", "episode", "result", "game time", "earnings", "clock",
                  "note");
    out << line;
    for (const EpisodeAutoplayResult& r : rows) {
        std::snprintf(line, sizeof line, "%-10s %-7s %8.1f s %9d %6.0f s  ", r.episode.c_str(), r.result.c_str(), r.game_time,
                      r.earnings, r.clock);
        // The note has no length limit, so it is streamed by itself and not formatted into the
        // fixed line buffer, which would cut it off.
        out << line << r.note << "\n";
    }
}

}  // namespace

int run_episode_autoplay(const EpisodeAutoplayOptions& options, std::ostream& out, std::ostream& err,
                         std::vector<EpisodeAutoplayResult>* results) {
    // Kept in step with options.episodes: plans[k] belongs to episodes[k]. A bad plan anywhere in
    // the list returns 2 before the first episode is played and leaves `results` untouched.
    std::vector<AutoplayPlan> plans;
    for (int n : options.episodes) {
        AutoplayPlan plan;
        std::string error;
        if (!load_autoplay_plan(options.game.asset_dir / "autoplay" / (episode_scene(n) + ".json"), plan, error)) {
            err << "autoplay: " << error << "\n";
            return 2;
        }
        // The loop below plays only the entry under level -1, so a plan that counts levels is
        // turned away here.
        if (plan.level_count != 0) {
            err << "autoplay: " << plan.file << " has levels; an episode's plan is one list of steps\n";
            return 2;
        }
        plans.push_back(std::move(plan));
    }

    HeadlessOptions game_options = options.game;
    game_options.prefs_file.reset();  // a fresh store
    std::optional<HeadlessGame> own;
    // The game is built only when no session is given; `own` then keeps it alive until the
    // function returns. A session keeps its store and gets just the new seed.
    HeadlessGame& game = options.session ? *options.session : own.emplace(game_options);
    Preferences& prefs = game.world().prefs();
    if (options.session) game.reseed(options.game.seed);
    // Vehicle 0 leaves the choice to whatever the store holds.
    if (options.vehicle != 0) {
        // Bought in the garage: owned, and the choice the garage stores on leaving.
        std::string name = "AutoMobile" + std::to_string(options.vehicle);
        prefs.set_int(owned_key(name, options.vehicle), 1);
        prefs.set_int(kAuto, options.vehicle);
    }

    std::vector<EpisodeAutoplayResult> rows;
    bool last_won = false;
    for (std::size_t k = 0; k < options.episodes.size(); ++k) {
        const int n = options.episodes[k];
        const std::string scene = episode_scene(n);
        // An episode that can't be entered keeps "stuck" and the zeros, since the block that plays
        // it is skipped.
        EpisodeAutoplayResult row{scene, "stuck", 0.0, 0, 0.0f, {}};
        std::vector<std::string> notes;
        std::string problem;
        // Next is used only straight after a win. After a failed or stuck episode the relay is
        // taken instead, so one loss doesn't end the run.
        if (k > 0 && last_won) {
            problem = click(game, "@GameOver.Next");
            if (!problem.empty()) problem = "the results screen's Next: " + problem;
        } else if (k == 0 && options.from_selection) {
            problem = enter_from_selection(game, n);
            if (!problem.empty()) {
                // A selection without its buttons is noted, and the episode entered as Restart would.
                notes.push_back(problem + "; entered through temp");
                problem = enter_through_relay(game, n);
            }
        } else {
            if (k > 0) notes.push_back("entered through temp: the last episode was not won");
            problem = enter_through_relay(game, n);
        }
        // A click that worked says nothing about where it led, so the entry counts only once the
        // requested scene is the active one.
        if (problem.empty() && !run_until_scene(game, scene, kEntrySeconds))
            problem = "still in " + game.world().active_scene().name() + ", not " + scene;
        if (problem.empty()) {
            if (TimeScript* clock = game.world().find_first<TimeScript>()) row.clock = clock->time;
            // The steps are pointed to, not copied: the start steps first, then the plan's own.
            // `plans` no longer changes here, so the pointers stay valid while the bot plays.
            std::vector<const AutoplayStep*> steps;
            for (const AutoplayStep& s : plans[k].start) steps.push_back(&s);
            for (const AutoplayStep& s : plans[k].levels.at(-1).steps) steps.push_back(&s);
            AutoplayLevelResult r = play_autoplay_steps(game, plans[k], scene, steps, out);
            row.result = r.result;
            row.game_time = r.game_time;
            row.earnings = prefs.get_int(kEarning, 0);
            problem = r.note;
        }
        if (!problem.empty()) notes.push_back(problem);
        // Joins the notes with "; ", so the way of entry and the problem that followed can both
        // stand in one cell.
        for (const std::string& note : notes) row.note += (row.note.empty() ? "" : "; ") + note;
        row.state_hash = game.world().state_hash();
        last_won = row.result == "won";
        out << scene << ": " << row.result << (row.note.empty() ? "" : " (" + row.note + ")") << "\n";
        rows.push_back(row);
    }
    print_table(rows, out);
    if (results) *results = rows;
    // An empty list of episodes counts as all won and returns 0.
    bool all_won = std::all_of(rows.begin(), rows.end(), [](const EpisodeAutoplayResult& r) { return r.result == "won"; });
    return all_won ? 0 : 1;
}

}  // namespace furrow
