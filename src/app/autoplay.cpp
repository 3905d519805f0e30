/*
 * Plays a plan's levels in a headless game and reports each as won, failed or stuck. run_autoplay
 * checks the plan and the level numbers, prepares the store, enters the scene and gives a
 * LevelPlayer the plan's start steps followed by the level's own. The player tries the current
 * step with tick, runs a game frame between tries, and looks at the win and fail conditions before
 * each try. The collected rows then make the table and the exit code.
 */
#include "app/autoplay.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "app/autoplay_plan.hpp"
#include "app/autoplay_steering.hpp"
#include "app/object_query.hpp"
#include "core/preference_keys.hpp"
#include "platform/component_fields.hpp"
#include "platform/game_object.hpp"
#include "platform/printable_text.hpp"
#include "platform/transform.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Numbers may differ by 1e-4 of b, or by 1e-4 outright when b is smaller than 1: 1000.05 equals
// 1000, but 0.5002 does not equal 0.5. Other kinds must match exactly.
bool json_equal(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
    }
    return a == b;
}

// One decimal; snprintf cuts what does not fit in the buffer.
std::string format_number(double v, const char* unit) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f %s", v, unit);
    return buf;
}

std::string format_seconds(double s) { return format_number(s, "s"); }

// Plays one level's steps in one game, frame by frame, until it is won, failed or stuck.
class LevelPlayer {
public:
    // The game, the plan and the stream are kept by reference and must outlive the player.
    LevelPlayer(HeadlessGame& game, const AutoplayPlan& plan, std::string label, std::ostream& out)
        : game_(game), plan_(plan), label_(std::move(label)), out_(out) {}

    // Timeouts and the reported time are game time, not real time. The steps are held as pointers,
    // so what they point to must stay in place during the call.
    AutoplayLevelResult play(const std::vector<const AutoplayStep*>& steps, const std::optional<AutoplayProgress>& progress) {
        AutoplayLevelResult r{label_, "stuck", 0.0, {}};
        const double start = world().time().time;
        auto finish = [&](std::string result, std::string note) {
            r.result = std::move(result);
            r.note = std::move(note);
            r.game_time = world().time().time - start;
            return r;
        };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const AutoplayStep& step = *steps[i];
            std::string where = "step " + std::to_string(i + 1) + "/" + std::to_string(steps.size()) + " " + step.label;
            out_ << label_ << ": " << where << "\n";
            // A wait step keeps its start here, so each step has to begin with a cleared state.
            state_ = {};
            std::uint64_t frames = 0;
            for (;;) {
                // Checked before the step is tried, so a win or a failure ends the level even with
                // steps left. With win_after_steps only a failure can do that.
                if (std::string o = outcome(!plan_.win_after_steps); !o.empty()) return finish(o, {});
                std::string why;
                // The same test as the timeout below, so the try that gives up is the one that
                // explains itself. With a frame of 0.25 s and a timeout of 1 s, frames 0 to 4 stay
                // within it and frame 5, at 1.25 s, is the last try.
                explain_ = frames * game_.dt() > step.timeout;  // the last chance: why it is stuck is told
                if (tick(step, why)) break;
                if (frames * game_.dt() > step.timeout)
                    return finish("stuck", where + " timed out" + (why.empty() ? "" : ": " + why));
                game_.frame();
                ++frames;
            }
            // A finished step still costs a frame, so the next step meets a game that has already
            // run on its input.
            game_.frame();
            if (progress) print_progress(*progress);
        }
        // With the steps done a win counts whatever win_after_steps says. Even a finish_timeout of
        // 0 gives one look at the outcome.
        for (std::uint64_t frames = 0; frames * game_.dt() <= plan_.finish_timeout; ++frames) {
            if (std::string o = outcome(true); !o.empty()) return finish(o, {});
            game_.frame();
        }
        return finish("stuck", "the plan ended without a win");
    }

private:
    struct StepState {
        bool started = false;
        double until = 0.0;
    };

    World& world() { return game_.world(); }

    // The same few names are read every frame: their answers are kept while the scene stays.
    GameObject* find(const std::string& name, std::string& why) { return queries_.find(world(), name, why); }

    // "won" or "failed" when the screen shows it, else "".
    std::string outcome(bool can_win) {
        // A win is looked for first, so it prevails when both lists hold. The empty tests matter
        // because all_hold is true of an empty list, which would end the level at once.
        std::string why;
        if (can_win && !plan_.win.empty() && all_hold(plan_.win, why)) return "won";
        if (!plan_.fail.empty() && all_hold(plan_.fail, why)) return "failed";
        return {};
    }

    // The component name "GameObject" stands for the object's own properties; other names are
    // looked up among its components. An empty result comes with the reason in why.
    std::optional<Json> read_field(const std::string& object, const std::string& component, const std::string& field,
                                   std::string& why) {
        GameObject* o = find(object, why);
        if (!o) return std::nullopt;
        std::optional<Json> v;
        if (component == "GameObject") {
            Json j = object_to_json(*o);
            if (j.contains(field)) v = j[field];
        } else {
            Component* c = o->get_component(component);
            if (!c) {
                why = "'" + o->name() + "' has no " + component;
                return std::nullopt;
            }
            v = field_to_json(*c, field);
        }
        if (!v) why = component + " has no field '" + field + "'";
        return v;
    }

    // An equals value decides alone and the bounds are then not read. Otherwise both bounds are
    // inclusive, a missing one does not limit, and a value that is not a number fails.
    static bool in_range(const AutoplayCondition& c, const Json& v) {
        if (c.equals) return json_equal(v, *c.equals);
        if (!v.is_number()) return false;
        double d = v.get<double>();
        return (!c.min || d >= *c.min) && (!c.max || d <= *c.max);
    }

    // A missing object, component or field is told on every try. A value that is merely wrong is
    // put into words only while explain_ is set, which saves building text in frames where it
    // would be thrown away.
    bool holds(const AutoplayCondition& c, std::string& why) {
        using K = AutoplayCondition::Kind;
        switch (c.kind) {
        case K::active: {
            // An object that cannot be found fails the condition even when it is wanted inactive.
            GameObject* o = find(c.object, why);
            if (!o) return false;
            if (o->active_in_hierarchy() == c.is) return true;
            if (explain_) why = c.object + (c.is ? " is not active" : " is active");
            return false;
        }
        case K::field: {
            std::optional<Json> v = read_field(c.object, c.component, c.field, why);
            if (!v) return false;
            if (in_range(c, *v)) return true;
            if (explain_) why = c.object + " " + c.component + "." + c.field + " is " + json_excerpt(*v);
            return false;
        }
        case K::text: {
            GameObject* o = find(c.object, why);
            if (!o) return false;
            // The first component with a text field that is a string decides; later ones are not
            // looked at. The condition must carry an equals value.
            for (const auto& comp : o->components()) {
                Json j = fields_to_json(*comp);
                if (j.contains("text") && j["text"].is_string()) {
                    if (j["text"] == *c.equals) return true;
                    if (explain_) why = c.object + " shows " + json_excerpt(j["text"]);
                    return false;
                }
            }
            why = c.object + " has no text";
            return false;
        }
        case K::pref: {
            // A kind other than int or float is read as a string.
            Preferences& p = world().prefs();
            Json v = c.kind_of_pref == "int" ? Json(p.get_int(c.field))
                     : c.kind_of_pref == "float" ? Json(p.get_float(c.field)) : Json(p.get_string(c.field));
            if (in_range(c, v)) return true;
            if (explain_) why = "stored " + c.field + " is " + json_excerpt(v);
            return false;
        }
        case K::near: {
            GameObject* o = find(c.object, why);
            if (!o) return false;
            Vec3 to{0.0f};
            // A fixed point comes before a named object. The object's position is read anew on
            // each try, so a moving one is followed.
            if (c.point) {
                to = *c.point;
            } else {
                GameObject* other = find(c.to_object, why);
                if (!other) return false;
                to = other->transform().position();
            }
            float d = ground_distance(o->transform().position(), to);
            if (d <= c.radius) return true;
            if (explain_) why = c.object + " is " + format_number(d, "m") + " away";
            return false;
        }
        }
        return false;
    }

    bool all_hold(const std::vector<AutoplayCondition>& cs, std::string& why) {
        for (const AutoplayCondition& c : cs)
            if (!holds(c, why)) return false;
        return true;
    }

    void print_progress(const AutoplayProgress& p) {
        std::string why;
        std::optional<Json> v = read_field(p.object, p.component, p.field, why);
        // Progress is only information: a value that cannot be read is skipped and the level goes
        // on.
        if (!v || !v->is_number()) return;
        out_ << label_ << ": " << p.label << " " << std::lround(v->get<double>() * p.scale) << " %\n";
    }

    // Each control keeps its own pointer (finger), so several can be held at once.
    int pointer_for(const std::string& control) {
        // Numbers start at 1 in the order of first use and are not given back. If the left button
        // is used first and the pedal second, they keep 1 and 2 for the whole level.
        auto it = pointers_.find(control);
        if (it != pointers_.end()) return it->second;
        int p = static_cast<int>(pointers_.size()) + 1;
        pointers_[control] = p;
        return p;
    }

    // Holds or lets go of a control; "" when it is as wanted.
    std::string hold(const std::string& control, bool on) {
        // The count is 0 or 1, so it can be compared with the wanted state. A control already as
        // wanted gets no second press, which lets drive_to ask for the same state every frame.
        if (held_.count(control) == static_cast<std::size_t>(on)) return {};
        std::string why;
        GameObject* o = find(control, why);
        if (!o) return why;
        why = on ? game_.press(*o, pointer_for(control)) : game_.release(*o, pointer_for(control));
        if (why.empty() || !on) {  // a control that vanished is let go of all the same
            if (on) held_.insert(control);
            else held_.erase(control);
        }
        // Only a press reports the game's objection; one to a release is dropped.
        return on ? why : std::string();
    }

    bool target_point(const AutoplayTarget& t, Vec3& p, std::string& why) {
        if (t.point) {
            p = *t.point;
            return true;
        }
        GameObject* o = find(t.object, why);
        if (!o) return false;
        p = o->transform().position();
        return true;
    }

    // Fills position and directions only; drive_to adds the speed itself.
    bool view_of(const std::string& body, SteerView& v, std::string& why) {
        GameObject* o = find(body, why);
        if (!o) return false;
        const Transform& t = o->transform();
        v.position = t.position();
        v.forward = t.forward();
        v.right = t.right();
        return true;
    }

    // A drive_to step's controls, taken from its map once for all its frames.
    struct Drive {
        const AutoplayStep* step = nullptr;
        const std::string* machine = nullptr;
        const std::string* left = nullptr;
        const std::string* right = nullptr;
        const std::string* pedal = nullptr;
        std::string speed_component, speed_field;  // "COMPONENT.FIELD" that reads the speed, if any
    };
    const Drive& drive_controls(const AutoplayStep& s) {
        // Known by the step's address, so the pointers into its control map stay good as long as
        // the step is not moved or changed.
        if (drive_.step == &s) return drive_;
        // The at calls throw for a missing name, so a drive_to step has to name all four controls.
        drive_ = {&s, &s.controls.at("machine"), &s.controls.at("left"), &s.controls.at("right"), &s.controls.at("pedal"), {}, {}};
        const std::string speed = s.controls.count("speed") ? s.controls.at("speed") : "VehicleController.speed";
        // "VehicleController.speed" splits at its first dot. A text without a dot leaves the
        // component empty, and the speed is then not read.
        if (std::size_t dot = speed.find('.'); dot != std::string::npos) {
            drive_.speed_component = speed.substr(0, dot);
            drive_.speed_field = speed.substr(dot + 1);
        }
        return drive_;
    }

    // One frame's worth of a step: true when it is done, else why it is not yet.
    bool tick(const AutoplayStep& s, std::string& why) {
        using A = AutoplayStep::Action;
        auto control = [&](const std::string& name) { return find(name, why); };
        // An action the game refuses returns false with the reason, and play tries it again after
        // the next frame until the step's time runs out.
        switch (s.action) {
        case A::press:
            // Goes through hold, so the step is done at once if the control is already down.
            why = hold(s.control, true);
            return why.empty();
        case A::release: {
            GameObject* o = control(s.control);
            if (!o) return false;
            // Sent even when held_ does not list the control, unlike a release through hold.
            why = game_.release(*o, pointer_for(s.control));
            held_.erase(s.control);
            return why.empty();
        }
        case A::click: {
            GameObject* o = control(s.control);
            if (!o) return false;
            why = game_.click(*o);
            return why.empty();
        }
        case A::drag: {
            GameObject* o = control(s.control);
            if (!o) return false;
            why = game_.drag(*o, s.x, s.y, pointer_for(s.control));
            // The finger stays down after the drag, so a later release step has something to let
            // go of.
            if (why.empty()) held_.insert(s.control);
            return why.empty();
        }
        case A::wait:
            // The end is fixed on the first try: 2 seconds begun at time 10 last until 12. Later
            // tries only compare.
            if (!state_.started) state_ = {true, world().time().time + s.seconds};
            // The small margin keeps rounding in the clock from costing an extra frame.
            return world().time().time + 1e-9 >= state_.until;
        case A::wait_until:
            return all_hold(s.until, why);
        case A::drive_to: {
            const Drive& c = drive_controls(s);
            // The step's own condition can end the drive before the target is reached. Only the
            // steering is let go; the pedal stays as it was, here and on arrival, so a following
            // step takes over a machine still under way.
            if (!s.until.empty() && all_hold(s.until, why)) {
                hold(*c.left, false);
                hold(*c.right, false);
                return true;
            }
            SteerView v;
            Vec3 target;
            if (!view_of(*c.machine, v, why) || !target_point(s.to, target, why)) return false;
            if (!c.speed_component.empty()) {
                // A speed that cannot be read is no reason to be stuck: the view keeps its default
                // and the message is dropped.
                std::string ignore;
                std::optional<Json> sv = read_field(*c.machine, c.speed_component, c.speed_field, ignore);
                if (sv && sv->is_number()) v.speed = sv->get<float>();
            }
            DriveControls d = drive_towards(v, target, s.radius, s.max_speed);
            const std::string& left = *c.left;
            const std::string& right = *c.right;
            if (d.arrived) {
                hold(left, false);
                hold(right, false);
                return true;
            }
            // A negative steer holds left, a positive one holds right, and 0 lets go of both. Each
            // call runs only if the one before had no problem; what was skipped is asked for again
            // on the next try.
            why = hold(*c.pedal, d.pedal);
            if (why.empty()) why = hold(left, d.steer < 0);
            if (why.empty()) why = hold(right, d.steer > 0);
            if (why.empty() && explain_)
                why = "still " + format_number(ground_distance(v.position, target), "m") + " to go";
            return false;
        }
        case A::walk_to: {
            SteerView v;
            Vec3 target;
            if (!view_of(s.controls.at("walker"), v, why) || !target_point(s.to, target, why)) return false;
            GameObject* stick = control(s.controls.at("joystick"));
            if (!stick) return false;
            const std::string& name = s.controls.at("joystick");
            WalkControls w = walk_towards(v, target, s.radius);
            // Takes the unmet condition's text, so that it does not pass for the reason the walk
            // is stuck.
            std::string not_yet;
            if (w.arrived || (!s.until.empty() && all_hold(s.until, not_yet))) {
                game_.release(*stick, pointer_for(name));
                held_.erase(name);
                return true;
            }
            // Sent on every try, without asking held_, because the stick's direction changes as
            // the walker moves.
            why = game_.drag(*stick, w.x, w.y, pointer_for(name));
            if (why.empty()) held_.insert(name);
            return false;
        }
        }
        return false;
    }

    // One player serves one level, so the fingers and held controls below last across its steps
    // and start empty with the next level.
    HeadlessGame& game_;
    const AutoplayPlan& plan_;
    std::string label_;
    std::ostream& out_;
    StepState state_;
    Drive drive_;
    ObjectQueries queries_;
    std::map<std::string, int> pointers_;
    std::set<std::string> held_;
    // Whether a step not done says how far it is from done: only in the frame its time runs out,
    // when that goes into the report.
    bool explain_ = false;
};

void print_table(const std::vector<AutoplayLevelResult>& rows, std::ostream& out) {
    char line[256];
    std::snprintf(line, sizeof line, "%-10s %-7s %10s  %s\n", "level", "result", "game time", "note");
    out << line;
    for (const AutoplayLevelResult& r : rows) {
        std::snprintf(line, sizeof line, "%-10s %-7s %10s  ", r.level.c_str(), r.result.c_str(),
                      format_seconds(r.game_time).c_str());
        // The note is written straight to the stream, so a long one is not cut by the line buffer.
        out << line << r.note << "\n";
    }
}

}  // namespace

// Starts with no control known as held, whatever the caller has pressed before.
AutoplayLevelResult play_autoplay_steps(HeadlessGame& game, const AutoplayPlan& plan, const std::string& label,
                                        const std::vector<const AutoplayStep*>& steps, std::ostream& out) {
    return LevelPlayer(game, plan, label, out).play(steps, plan.progress);
}

int run_autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                 std::vector<AutoplayLevelResult>* results) {
    // The problem is made printable first, since it can quote a scene name or file text. Nothing
    // is written to results on this way out.
    auto fail = [&](const std::string& problem) {
        err << "autoplay: " << printable(problem) << "\n";
        return 2;
    };
    const std::string& scene = options.scene;
    // The name becomes part of a path, so separators and ".." are refused to keep it within the
    // autoplay folder. A plan file given outright does not use the name and skips the test.
    if (!options.plan_file && (scene.empty() || scene.find_first_of("/\\") != std::string::npos || scene.find("..") != std::string::npos))
        return fail("'" + scene + "' is not a scene name");
    std::filesystem::path file = options.plan_file ? *options.plan_file
                                                   : options.game.asset_dir / "autoplay" / (scene + ".json");
    AutoplayPlan plan;
    std::string error;
    if (!load_autoplay_plan(file, plan, error)) return fail(error);
    std::vector<int> levels = options.levels;
    // A scene without levels keeps its single plan under the key -1, which also tells the code
    // below to leave the level preferences alone.
    if (plan.level_count == 0) {
        if (!levels.empty()) return fail(file.string() + " has one plan for the scene, no levels");
        levels.push_back(-1);
    } else if (levels.empty()) {
        for (int n = 0; n < plan.level_count; ++n) levels.push_back(n);
    }
    // The whole list is checked before anything is played, so a wrong number at the end does not
    // waste the levels before it.
    for (int n : levels)
        if (n != -1 && (n < 0 || n >= plan.level_count))
            return fail("level " + std::to_string(n) + " is not one of the " + std::to_string(plan.level_count) +
                        " levels of " + file.string());

    std::vector<AutoplayLevelResult> rows;
    for (int n : levels) {
        std::string label = n < 0 ? plan.scene : "level " + std::to_string(n);
        auto it = plan.levels.find(n);
        // Counts as stuck, so the exit code is 1, but the remaining levels are still played.
        if (it == plan.levels.end() || it->second.steps.empty()) {
            out << label << ": no plan\n";
            rows.push_back({n < 0 ? plan.scene : std::to_string(n), "stuck", 0.0, "no plan"});
            continue;
        }
        HeadlessOptions game_options = options.game;
        game_options.prefs_file.reset();  // a fresh store
        // Declared inside the loop, so a game made for this level ends with it; a shared session
        // lives on and is only seeded again.
        std::optional<HeadlessGame> own;
        HeadlessGame& game = options.session ? *options.session : own.emplace(game_options);
        if (options.session) game.reseed(options.game.seed);
        if (n >= 0) {
            // Written before the scene is entered, so that whatever reads the store while the
            // scene starts finds this level.
            game.world().prefs().set_int(kLevelNo, n);
            game.world().prefs().set_int(kUnLocked, plan.level_count);
        }
        AutoplayLevelResult r;
        if (std::string problem = game.enter_scene(plan.scene); !problem.empty()) {
            // A scene file that failed to load ends the whole run with 2. Other trouble on
            // entering makes only this level stuck.
            if (game.world().failed_scene_loads() > 0) return fail(problem);  // a malformed scene file
            r = {label, "stuck", 0.0, problem};
        } else {
            // The start steps share the numbering: with 2 of them and 5 of the level's own, the
            // level's first shows as step 3/7.
            std::vector<const AutoplayStep*> steps;
            for (const AutoplayStep& s : plan.start) steps.push_back(&s);
            for (const AutoplayStep& s : it->second.steps) steps.push_back(&s);
            r = LevelPlayer(game, plan, label, out).play(steps, it->second.progress);
        }
        // Replaces the progress label, "level 3", by the bare "3" that the table shows.
        r.level = n < 0 ? plan.scene : std::to_string(n);
        r.state_hash = game.world().state_hash();
        out << label << ": " << r.result << (r.note.empty() ? "" : " (" + r.note + ")") << "\n";
        rows.push_back(r);
    }
    print_table(rows, out);
    bool all_won = true;
    for (const AutoplayLevelResult& r : rows) all_won = all_won && r.result == "won";
    if (results) *results = rows;
    return all_won ? 0 : 1;
}

}  // namespace furrow
