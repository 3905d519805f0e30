/*
 * Reads a plan from JSON into an AutoplayPlan, checking keys, types and ranges on the way. Both
 * public functions end in parse_plan_json; loading from disk first puts levels kept in separate
 * files into the main object. The small readers report a fault by throwing PlanError, the callers
 * add the place as it passes, and parse_plan_json turns it into false and a message. The plan is
 * built in a local and handed over only when all of it is good.
 */
#include "app/autoplay_plan.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "platform/scene_builder.hpp"

namespace furrow {
namespace {

// What is wrong with one part of the plan; the parser adds where it is.
struct PlanError {
    // The text grows on its way out: "radius" must be above 0 becomes level 3 step 4 (drive_to):
    // "radius" must be above 0, and the file name goes in front last.
    std::string what;
};

// Does not return, so the checks need no else branch. It may be called only beneath
// parse_plan_json, whose catch is where a PlanError ends.
[[noreturn]] void bad(const std::string& what) { throw PlanError{what}; }

// Without this a misspelt optional key would go unnoticed and its default be used in its place.
void only_keys(const Json& j, const std::set<std::string>& keys) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key())) bad("unknown key '" + it.key() + "'");
}

// The result is never empty. The presence test has to come first, because reading an absent key of
// a const object with [] is undefined.
std::string text_of(const Json& j, const char* key) {
    if (!j.contains(key)) bad(std::string("needs \"") + key + "\"");
    if (!j[key].is_string() || j[key].get<std::string>().empty()) bad(std::string("\"") + key + "\" is not a name");
    return j[key].get<std::string>();
}

// The limits of a plan's numbers, most of which the bot keeps as floats.
constexpr double kMaxSeconds = 3600;     // a timeout or a wait: an hour of game
constexpr double kMaxDistance = 1e5;     // a coordinate or a radius, in metres
constexpr double kMaxSpeed = 1000;       // drive_to's max_speed, as the speed field reads
constexpr double kMaxScale = 1e6;        // progress's scale
constexpr int kMaxLevels = 1000;

// std::to_string would print 3600.000000; %g gives 3600, which reads better in a message.
std::string shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A number within lo..hi; `fallback` when the key is absent.
double number_in(const Json& j, const char* key, double fallback, double lo, double hi) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) bad(std::string("\"") + key + "\" is not a number");
    const double v = j[key].get<double>();
    // Both ends are allowed. The test asks for "inside" and negates it, so a NaN, which fails
    // every comparison, would be refused as well. The fallback is returned above without being
    // checked.
    if (!(v >= lo && v <= hi)) bad(std::string("\"") + key + "\" is out of range (" + shown(lo) + " to " + shown(hi) + ")");
    return v;
}

float float_in(const Json& j, const char* key, float fallback, double lo, double hi) {
    // The range is checked as a double before narrowing, so the conversion can't overflow. A tiny
    // positive number can still become 0 here, which is why callers that need more than 0 test the
    // float afterwards.
    return static_cast<float>(number_in(j, key, fallback, lo, hi));
}

// A whole number within lo..hi; `fallback` when the key is absent.
int whole_number_in(const Json& j, const char* key, int fallback, int lo, int hi) {
    if (!j.contains(key)) return fallback;
    const Json& n = j[key];
    // The JSON library stores non-negative and negative integers differently. Comparing the first
    // as unsigned keeps a huge value from wrapping into a negative one that would pass. That
    // branch tests only `hi`, so `lo` must not be above 0, as it is not in either call. 3.0 counts
    // as a float and is refused.
    const bool whole = n.is_number_integer() && (n.is_number_unsigned() ? n.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                                                         : n.get<std::int64_t>() >= lo && n.get<std::int64_t>() <= hi);
    if (!whole) bad(std::string("\"") + key + "\" is a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(n.get<std::int64_t>());
}

Vec3 point_of(const Json& j) {
    if (!j.is_array() || j.size() != 3) bad("a point is [x, y, z]");
    Vec3 p{0.0f};
    for (int k = 0; k < 3; ++k) {
        const Json& n = j[static_cast<std::size_t>(k)];
        if (!n.is_number()) bad("a point is [x, y, z]");
        const double v = n.get<double>();
        // Checked per coordinate, not as a distance from the origin, and before the value is
        // narrowed to float.
        if (!(std::fabs(v) <= kMaxDistance)) bad("a point's coordinates are within " + shown(kMaxDistance) + " m");
        p[k] = static_cast<float>(v);
    }
    return p;
}

void range_of(const Json& j, AutoplayCondition& c) {
    // Bounds of a condition may be any finite number, so the largest double serves as the limit on
    // both sides.
    const double any = std::numeric_limits<double>::max();
    if (j.contains("min")) c.min = number_in(j, "min", 0, -any, any);
    if (j.contains("max")) c.max = number_in(j, "max", 0, -any, any);
    if (j.contains("equals")) c.equals = j["equals"];
    // A condition with nothing to compare against is refused. Equal bounds are fine: min 3 with
    // max 3 asks for exactly 3.
    if (!c.min && !c.max && !c.equals) bad("needs \"min\", \"max\" or \"equals\"");
    if (c.min && c.max && *c.min > *c.max) bad("\"min\" is above \"max\"");
}

// The first of the five naming keys found decides the kind, in the order tested here. The key
// check in each branch then refuses a mixture, so an object with both "active" and "near" fails on
// "near" and is not half read.
AutoplayCondition parse_condition(const Json& j) {
    if (!j.is_object()) bad("a condition is an object");
    AutoplayCondition c;
    if (j.contains("active")) {
        only_keys(j, {"active", "is"});
        c.kind = AutoplayCondition::Kind::active;
        c.object = text_of(j, "active");
        if (j.contains("is") && !j["is"].is_boolean()) bad("\"is\" is true or false");
        // Left out, it means true; {"active": "Gate", "is": false} holds while Gate is not active.
        c.is = j.value("is", true);
    } else if (j.contains("field")) {
        only_keys(j, {"field", "object", "component", "min", "max", "equals"});
        c.kind = AutoplayCondition::Kind::field;
        c.field = text_of(j, "field");
        c.object = text_of(j, "object");
        c.component = text_of(j, "component");
        range_of(j, c);
    } else if (j.contains("text")) {
        only_keys(j, {"text", "equals"});
        c.kind = AutoplayCondition::Kind::text;
        c.object = text_of(j, "text");
        // Text is compared as a whole string, so this kind takes no min or max and "equals" is
        // required.
        if (!j.contains("equals") || !j["equals"].is_string()) bad("a text condition needs \"equals\": \"...\"");
        c.equals = j["equals"];
    } else if (j.contains("pref")) {
        only_keys(j, {"pref", "kind", "min", "max", "equals"});
        c.kind = AutoplayCondition::Kind::pref;
        c.field = text_of(j, "pref");
        // Tells how the stored value is to be read, since the key alone doesn't show its type.
        c.kind_of_pref = j.value("kind", std::string("int"));
        if (c.kind_of_pref != "int" && c.kind_of_pref != "float" && c.kind_of_pref != "string")
            bad("a stored value's kind is int, float or string");
        range_of(j, c);
    } else if (j.contains("near")) {
        only_keys(j, {"near", "point", "object", "radius"});
        c.kind = AutoplayCondition::Kind::near;
        c.object = text_of(j, "near");
        // A point wins when both are given; "object" is required only without one.
        if (j.contains("point")) c.point = point_of(j["point"]);
        else c.to_object = text_of(j, "object");
        c.radius = float_in(j, "radius", 1.0f, 0, kMaxDistance);
        // The range above lets 0 through, so it is refused here, together with a number that
        // became 0 as a float.
        if (!(c.radius > 0)) bad("\"radius\" must be above 0");
    } else {
        bad("a condition is one of active, field, text, pref, near");
    }
    return c;
}

// A single condition may be written without brackets and becomes a list of one, so "win", "fail"
// and "until" have one shape for the rest of the program.
std::vector<AutoplayCondition> parse_conditions(const Json& j) {
    std::vector<AutoplayCondition> out;
    if (j.is_array())
        for (const Json& c : j) out.push_back(parse_condition(c));
    else out.push_back(parse_condition(j));
    return out;
}

// The roles a plan may assign to objects. drive_to requires pedal, left, right and machine,
// walk_to requires joystick and walker; brake and speed are not demanded of any step.
const std::set<std::string> kControlNames = {"pedal", "left", "right", "brake", "joystick", "machine", "walker", "speed"};

std::map<std::string, std::string> parse_controls(const Json& j) {
    if (!j.is_object()) bad("\"controls\" is an object of names");
    std::map<std::string, std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!kControlNames.count(it.key())) bad("unknown control '" + it.key() + "'");
        if (!it.value().is_string()) bad("control '" + it.key() + "' is not a name");
        out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

// Reads the shared keys first, then the ones of the action. `defaults` already holds the plan's
// controls with the level's laid over them.
AutoplayStep parse_step(const Json& j, const std::map<std::string, std::string>& defaults) {
    if (!j.is_object()) bad("a step is an object");
    if (!j.contains("action") || !j["action"].is_string()) bad("a step needs \"action\"");
    const std::string action = j["action"].get<std::string>();
    AutoplayStep s;
    // The step's own names replace the defaults role by role: with pedal A and left B as defaults,
    // a step that gives pedal C ends up with C and B.
    s.controls = defaults;
    if (j.contains("controls"))
        for (auto& [k, v] : parse_controls(j["controls"])) s.controls[k] = v;
    s.timeout = float_in(j, "timeout", 10.0f, 0, kMaxSeconds);
    if (!(s.timeout > 0)) bad("\"timeout\" must be above 0");
    s.label = action;
    const std::set<std::string> common = {"action", "timeout", "label", "controls"};
    // Each action lists only its own keys and the shared ones are added here, so a key of another
    // action, such as "seconds" on a click, is an error.
    auto keys = [&](std::set<std::string> more) {
        more.insert(common.begin(), common.end());
        only_keys(j, more);
    };
    // Looks at the merged controls, so it doesn't matter whether the plan, the level or the step
    // named the role.
    auto need_control = [&](const char* role) {
        if (!s.controls.count(role)) bad(std::string("needs the \"") + role + "\" control (in the step or the plan)");
    };
    if (action == "press" || action == "release" || action == "click" || action == "drag") {
        keys({"control", "x", "y"});
        s.action = action == "press" ? AutoplayStep::Action::press
                   : action == "release" ? AutoplayStep::Action::release
                   : action == "click" ? AutoplayStep::Action::click : AutoplayStep::Action::drag;
        s.control = text_of(j, "control");
        if (s.action == AutoplayStep::Action::drag) {
            // Both coordinates are required, so the 0.5 fallbacks below don't come into play.
            if (!j.contains("x") || !j.contains("y")) bad("drag needs \"x\" and \"y\"");
            s.x = float_in(j, "x", 0.5f, 0, 1);
            s.y = float_in(j, "y", 0.5f, 0, 1);
        } else if (j.contains("x") || j.contains("y")) {
            bad("only drag takes x and y");
        }
        s.label = action + " " + s.control;
    } else if (action == "wait") {
        keys({"seconds"});
        s.action = AutoplayStep::Action::wait;
        if (!j.contains("seconds")) bad("wait needs \"seconds\"");
        s.seconds = float_in(j, "seconds", 0, 0, kMaxSeconds);
        // The wait is in game time and the timeout in unscaled time, so the default leaves room
        // for the two to drift apart: 30 seconds of waiting gets 70. A timeout written in the plan
        // is kept as it is.
        if (!j.contains("timeout")) s.timeout = s.seconds * 2 + 10;
    } else if (action == "wait_until") {
        keys({"until"});
        s.action = AutoplayStep::Action::wait_until;
        if (!j.contains("until")) bad("wait_until needs \"until\"");
        s.until = parse_conditions(j["until"]);
        const AutoplayCondition& first = s.until.front();
        // A stored value has no object, so its key names the step instead.
        s.label = "wait_until " + (first.kind == AutoplayCondition::Kind::pref ? first.field : first.object);
    } else if (action == "drive_to" || action == "walk_to") {
        keys({"to", "radius", "max_speed", "until"});
        bool drive = action == "drive_to";
        s.action = drive ? AutoplayStep::Action::drive_to : AutoplayStep::Action::walk_to;
        if (!j.contains("to")) bad(action + " needs \"to\" (a point or an object)");
        // The JSON type decides: a string names an object, and everything else must be a valid
        // point.
        if (j["to"].is_string()) s.to.object = j["to"].get<std::string>();
        else s.to.point = point_of(j["to"]);
        // A vehicle gets a wider default than a walker, and both replace the default in
        // AutoplayStep.
        s.radius = float_in(j, "radius", drive ? 2.5f : 0.6f, 0, kMaxDistance);
        if (!(s.radius > 0)) bad("\"radius\" must be above 0");
        s.max_speed = float_in(j, "max_speed", 0.0f, 0, kMaxSpeed);
        // A goal the screen shows (a dialog, a full bar) can end the trip before the waypoint.
        if (j.contains("until")) s.until = parse_conditions(j["until"]);
        if (drive) {
            for (const char* role : {"pedal", "left", "right", "machine"}) need_control(role);
        } else {
            for (const char* role : {"joystick", "walker"}) need_control(role);
        }
        // A trip takes longer than a click, so it gets 60 seconds in place of the 10 set above,
        // unless the plan gives a timeout.
        if (!j.contains("timeout")) s.timeout = 60.0f;
        s.label = action + " " + (s.to.point ? "point" : s.to.object);
    } else {
        bad("unknown action '" + action + "'");
    }
    // Comes last so that a label from the plan replaces the one each action has made up.
    if (j.contains("label")) s.label = text_of(j, "label");
    return s;
}

std::optional<AutoplayProgress> parse_progress(const Json& j) {
    if (!j.is_object()) bad("\"progress\" is an object");
    only_keys(j, {"label", "object", "component", "field", "scale"});
    AutoplayProgress p;
    p.label = text_of(j, "label");
    p.object = text_of(j, "object");
    p.component = text_of(j, "component");
    p.field = text_of(j, "field");
    // The field's value is multiplied for display: with the default of 100, a fill of 0.5 reads as
    // 50. Negative scales are accepted.
    p.scale = number_in(j, "scale", 100.0, -kMaxScale, kMaxScale);
    return p;
}

// Runs `f`, putting `where` in front of what it finds wrong.
template <class F>
void at(const std::string& where, F&& f) {
    try {
        f();
    } catch (const PlanError& e) {
        // Calls can be nested; the inner place is added first, so the message reads from the
        // outermost place inwards.
        throw PlanError{where + ": " + e.what};
    }
}

// `where` is either empty or ends in a space, because "step N" is put straight after it: "start "
// gives "start step 2 (click)".
std::vector<AutoplayStep> parse_steps(const Json& j, const std::string& where,
                                      const std::map<std::string, std::string>& defaults) {
    if (!j.is_array()) bad(where + ": \"steps\" is a list");
    std::vector<AutoplayStep> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The action is named only if it can be read; a step that is malformed in that very place
        // is reported by its number, counted from 1.
        std::string name = j[i].is_object() && j[i].contains("action") && j[i]["action"].is_string()
                               ? " (" + j[i]["action"].get<std::string>() + ")" : "";
        at(where + "step " + std::to_string(i + 1) + name, [&] { out.push_back(parse_step(j[i], defaults)); });
    }
    return out;
}

bool parse_plan_json(const Json& j, const std::string& file_name, AutoplayPlan& out, std::string& error) {
    if (j.is_discarded() || !j.is_object()) {
        error = file_name + ": not a JSON object";
        return false;
    }
    // Filled in apart from `out`, so a caller's plan is unchanged when this returns false.
    AutoplayPlan plan;
    plan.file = file_name;
    try {
        only_keys(j, {"scene", "level_count", "controls", "win", "fail", "start", "levels", "steps", "progress",
                      "finish_timeout", "win_after_steps"});
        plan.scene = text_of(j, "scene");
        // Has to be known before "levels" is read, since it bounds the level numbers there.
        plan.level_count = whole_number_in(j, "level_count", 0, 0, kMaxLevels);
        std::map<std::string, std::string> defaults;
        // The controls are read before "start", "steps" and "levels", because each step takes its
        // copy of the defaults as it is parsed.
        if (j.contains("controls")) at("controls", [&] { defaults = parse_controls(j["controls"]); });
        if (!j.contains("win")) bad("needs \"win\" (what the screen shows when the level is won)");
        at("win", [&] { plan.win = parse_conditions(j["win"]); });
        if (j.contains("fail")) at("fail", [&] { plan.fail = parse_conditions(j["fail"]); });
        if (j.contains("progress")) at("progress", [&] { plan.progress = parse_progress(j["progress"]); });
        plan.finish_timeout = float_in(j, "finish_timeout", 10.0f, 0, kMaxSeconds);
        if (j.contains("win_after_steps") && !j["win_after_steps"].is_boolean()) bad("\"win_after_steps\" is true or false");
        plan.win_after_steps = j.value("win_after_steps", false);
        if (j.contains("start")) plan.start = parse_steps(j["start"], "start ", defaults);
        // Equal means both present or both absent, and either is an error.
        if (j.contains("steps") == j.contains("levels")) bad("needs either \"steps\" (one plan) or \"levels\"");
        // Only noted while the levels are read and settled after the loop, since the level
        // referred to may not have been read yet.
        std::map<int, int> same_as;  // levels played by another level's plan
        if (j.contains("steps")) {
            plan.levels[-1].steps = parse_steps(j["steps"], "", defaults);
            plan.levels[-1].progress = plan.progress;
        } else {
            if (!j["levels"].is_object()) bad("\"levels\" is an object by level number");
            for (auto it = j["levels"].begin(); it != j["levels"].end(); ++it) {
                int n = -1;
                const std::string& key = it.key();
                // The whole key must be a number: "3x" stops early, "" gives an error, and "-1"
                // parses but is below 0. That keeps -1 for the plan with a single list of steps.
                auto r = std::from_chars(key.data(), key.data() + key.size(), n);
                if (r.ec != std::errc() || r.ptr != key.data() + key.size() || n < 0 || n >= plan.level_count)
                    bad("level '" + key + "' is not a level number below level_count " + std::to_string(plan.level_count));
                std::string where = "level " + key + " ";
                const Json& lj = it.value();
                AutoplayLevelPlan& level = plan.levels[n];
                // The plan's progress is the starting value; a level with its own replaces it
                // below.
                level.progress = plan.progress;
                if (lj.is_array()) {
                    level.steps = parse_steps(lj, where, defaults);
                    continue;
                }
                // A copy for each level, so the names one level changes don't reach the next.
                std::map<std::string, std::string> controls = defaults;
                at("level " + key, [&] {
                    if (!lj.is_object()) bad("a level is a list of steps, {\"steps\": [...]} or {\"same_as\": N}");
                    only_keys(lj, {"steps", "progress", "controls", "same_as"});
                    if (lj.contains("same_as")) {
                        // The other level is taken over whole, so keys beside "same_as" would be
                        // lost and are refused.
                        if (lj.size() != 1) bad("\"same_as\" stands alone");
                        // The upper bound can't be negative: a level number has passed the check
                        // above, so level_count is at least 1.
                        const int other = whole_number_in(lj, "same_as", 0, 0, plan.level_count - 1);
                        if (other == n) bad("\"same_as\" names another level number");
                        same_as[n] = other;
                    }
                    if (lj.contains("progress")) level.progress = parse_progress(lj["progress"]);
                    if (lj.contains("controls"))
                        for (auto& [k, v] : parse_controls(lj["controls"])) controls[k] = v;
                });
                // Without "steps" the list is empty. For a "same_as" level that is a placeholder,
                // overwritten after the loop.
                level.steps = parse_steps(lj.value("steps", Json::array()), where, controls);
            }
            for (auto [n, other] : same_as) {
                auto found = plan.levels.find(other);
                // Chains are refused: if 4 is the same as 3, then 5 can't name 4 and has to name 3
                // itself. The copies therefore don't depend on the order they are made in.
                if (found == plan.levels.end() || same_as.count(other))
                    bad("level " + std::to_string(n) + ": \"same_as\" " + std::to_string(other) +
                        " names a level without steps of its own");
                // Copies the steps, with the controls already merged into them, and the progress.
                plan.levels[n] = found->second;
            }
        }
    } catch (const PlanError& e) {
        error = file_name + ": " + e.what;
        return false;
    }
    out = std::move(plan);
    return true;
}

}  // namespace

bool parse_autoplay_plan(const std::string& text, const std::string& file_name, AutoplayPlan& out, std::string& error) {
    // Parsing is told not to throw; bad text gives a discarded value, which parse_plan_json
    // reports as not being a JSON object. File names in "levels" are not followed here, so such a
    // level is an error.
    return parse_plan_json(Json::parse(text, nullptr, false), file_name, out, error);
}

bool load_autoplay_plan(const std::filesystem::path& file, AutoplayPlan& out, std::string& error) {
    Json j;
    if (!parse_json_file(file, j, error)) return false;
    // With no "levels" object there is nothing to put in, and the parser words any complaint about
    // the shape.
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_object())
        return parse_plan_json(j, file.string(), out, error);
    // A level given as a file name ("MainGameplay/level3.json", beside this file) is read from
    // there, so each level's plan can live in a file of its own.
    std::map<std::string, std::string> level_files;  // level number -> its file
    for (auto it = j["levels"].begin(); it != j["levels"].end(); ++it) {
        // Levels written out in the main file stay as they are, so both forms can be mixed in one
        // plan.
        if (!it.value().is_string()) continue;
        std::string name = it.value().get<std::string>();
        std::filesystem::path level_file = file.parent_path() / name;
        // The name is relative to the plan's folder and may lead into a subfolder. Any ".." in it
        // is refused, even inside a file name such as a..b.json.
        if (name.empty() || name.find("..") != std::string::npos || std::filesystem::path(name).is_absolute()) {
            error = file.string() + ": level " + it.key() + ": '" + name + "' is not a file beside the plan";
            return false;
        }
        Json level;
        if (!parse_json_file(level_file, level, error)) return false;
        // Replacing the value in place keeps the iterator valid. From here on the level looks as
        // if it had been written in the main file, so its file holds a list of steps or a level
        // object.
        it.value() = std::move(level);
        level_files[it.key()] = level_file.string();
    }
    if (parse_plan_json(j, file.string(), out, error)) return true;
    // Name the level's own file when the fault is in a level read from one.
    const std::string prefix = file.string() + ": level ";
    // Relies on the wording of parse_plan_json: "PLAN: level 3 step 4 (drive_to): what" leaves "3
    // step 4 (drive_to): what", and the part up to the first space or colon, "3", finds the file.
    // The message then starts with that file instead of the plan. If the level was not read from a
    // file, the message stays as it was.
    if (error.rfind(prefix, 0) == 0) {
        std::string rest = error.substr(prefix.size());
        auto found = level_files.find(rest.substr(0, rest.find_first_of(" :")));
        if (found != level_files.end()) error = found->second + ": level " + rest;
    }
    return false;
}

}  // namespace furrow
