/*
 * Runs a parsed script one command at a time: run_text() has the whole text parsed before the
 * first command acts, then looks each command's name up in kActions and calls the action found
 * there. All actions of a script share one Run, which holds the game, the output stream and the
 * reason of the last failed lookup. An action answers "" or what went wrong, and the first such
 * answer ends the script. Actions index `words` and `numbers` by fixed positions and rely on the
 * parser for their count, so the grammar and these indexes must change together. In an `expect`
 * command the first operand is words[2], after "expect" and its kind.
 */
#include "app/script_runner.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

#include "app/headless_game.hpp"
#include "app/object_query.hpp"
#include "app/script_parser.hpp"
#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/printable_text.hpp"
#include "platform/scene_builder.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {
namespace {

// How long `gametime` waits out a time scale too low to finish in the frame limit: a loading
// screen stands time still for a few frames, a dialog holds it at 0.0001 until it is closed.
constexpr std::uint64_t kSlowFramesBeforeGivingUp = 600;

// Inside lo..hi, or equal to lo within a relative 1e-6 when that is one number.
bool matches(double actual, double lo, double hi) {
    // A real range is compared exactly, both ends included and without tolerance.
    if (lo != hi) return actual >= lo && actual <= hi;
    // The relative part grows with the larger of the two values, and the 1e-9 leaves some room
    // around zero: 100 accepts about 99.9999 to 100.0001, while 0 accepts only about 1e-9 to
    // either side. A float 0.1 widened to double is off by about 1.5e-9 and still equals a written
    // 0.1.
    return std::fabs(actual - lo) <= 1e-6 * std::max(std::fabs(lo), std::fabs(actual)) + 1e-9;
}

bool number_matches(double actual, std::string_view expected) {
    // Left unset here and read only once the parse has succeeded, which the order around &&
    // ensures.
    double lo, hi;
    return parse_number_or_range(expected, lo, hi) && matches(actual, lo, hi);
}

// The command's number or range (its first two numbers) holds `actual`.
bool in_expected_range(double actual, const ScriptCommand& c) { return matches(actual, c.numbers.at(0), c.numbers.at(1)); }

// expect_field compares a boolean by asking whether the word is "true", so without this test a
// word such as `no` would pass for false.
bool is_bool_word(const std::string& s) { return s == "true" || s == "false"; }

// "[1, 2.5, 0..3]": numbers compare as numbers (each may be a range), anything else as JSON.
bool list_matches(const Json& actual, std::string_view want) {
    while (!want.empty() && std::isspace(static_cast<unsigned char>(want.front()))) want.remove_prefix(1);
    while (!want.empty() && std::isspace(static_cast<unsigned char>(want.back()))) want.remove_suffix(1);
    if (want.size() < 2 || want.front() != '[' || want.back() != ']') return false;
    // Tried as plain JSON first, which settles strings and nested lists in one comparison. The
    // last argument turns exceptions off: text with a range such as 0..3 is no JSON, comes back
    // discarded and goes on to the comparison item by item.
    Json whole = Json::parse(want, nullptr, false);
    if (!whole.is_discarded() && whole == actual) return true;
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    // Cuts at the commas outside inner brackets: "[1, [2, 3], 0..3]" gives "1", "[2,3]" and
    // "0..3".
    for (char c : want.substr(1, want.size() - 2)) {
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            items.push_back(item);
            item.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            item += c;
        }
    }
    // The last item has no comma after it, so it is added here. "[]" yields no items at all, while
    // "[1,]" yields two, the second one empty.
    if (!item.empty() || !items.empty()) items.push_back(item);
    if (items.size() != actual.size()) return false;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // The element the game holds picks the comparison, so 2 satisfies "0..3", but a string
        // element needs an item that parses to the same JSON.
        if (actual[k].is_number()) {
            if (!number_matches(actual[k].get<double>(), items[k])) return false;
        } else {
            Json e = Json::parse(items[k], nullptr, false);
            if (e.is_discarded() || e != actual[k]) return false;
        }
    }
    return true;
}

// What the commands act on, with the lookups they share; a failed lookup leaves why in `error`.
struct Run {
    // Both are borrowed, so a Run must not outlive the game or the stream.
    HeadlessGame& game;
    std::ostream& out;
    std::string error;

    World& world() { return game.world(); }
    GameObject* object(const std::string& query) { return query_object(world(), query, error); }
    Component* component(GameObject& o, const std::string& type) {
        Component* c = o.get_component(type);
        if (!c) error = "'" + o.name() + "' has no " + type;
        return c;
    }
    // Always answers "", so that an action can return the call directly.
    std::string frames(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) game.frame();
        return {};
    }
};

// Each command's action: "" or what went wrong (the line then fails).
using Action = std::string (*)(Run& r, const ScriptCommand& c);

std::string boot(Run& r, const ScriptCommand&) { return r.game.enter_scene(kFirstScene); }
std::string scene(Run& r, const ScriptCommand& c) { return r.game.enter_scene(c.words[1]); }
std::string frames(Run& r, const ScriptCommand& c) { return r.frames(static_cast<std::uint64_t>(c.numbers[0])); }

std::string gametime(Run& r, const ScriptCommand& c) {
    // The loop below needs this to be the world's live clock, not a copy, as it reads the time and
    // the scale anew before every frame.
    const Time& time = r.world().time();
    const double target = time.time + c.numbers[0];
    std::uint64_t frames = 0, slow = 0;
    // Once the game has asked to quit no frame runs, so the time stays where it is.
    while (!r.world().quit_requested() && time.time + 1e-9 < target) {
        // Give up when, at this time scale, the rest would take more frames than are left.
        const double per_frame = static_cast<double>(r.game.dt()) * time.time_scale;
        // A time scale of zero would divide by zero, so it counts as needing endless frames. With
        // 10 s to go at 60 frames a second, scale 1 needs 600 frames and scale 0.0001 needs
        // 6,000,000.
        const double needed = per_frame > 0 ? (target - time.time) / per_frame : std::numeric_limits<double>::infinity();
        // Counts checks in a row: one frame at which the rest would fit again sets it back to 0,
        // so a short standstill is forgiven. The frames already run count against the limit too.
        slow = static_cast<double>(frames) + needed > static_cast<double>(kMaxAdvanceFrames) ? slow + 1 : 0;
        // The second test is the hard stop: however the time scale changes, no more than
        // kMaxAdvanceFrames frames run.
        if (slow > kSlowFramesBeforeGivingUp || frames >= kMaxAdvanceFrames) {
            std::ostringstream why;
            why << "scaled time grows too slowly to finish: at time scale " << time.time_scale << " it would take more than "
                << kMaxAdvanceFrames << " frames";
            return why.str();
        }
        r.game.frame();
        ++frames;
    }
    // A game that asked to quit before the target was reached also ends here, and the command
    // counts as done.
    return {};
}

// Every word but `clear` leads to the reload, so the parser has to refuse any other.
std::string prefs(Run& r, const ScriptCommand& c) {
    Preferences& p = r.world().prefs();
    if (c.words[1] == "clear") {
        p.clear();
        return {};
    }
    // Saved, then loaded back from the file alone, as the next start of the game loads it.
    const std::filesystem::path file = p.file();
    if (file.empty()) return "the store has no file to reload from (run the script with --prefs FILE)";
    if (std::string problem = p.open(file); !problem.empty()) return problem;
    return {};
}

std::string pref(Run& r, const ScriptCommand& c) {
    Preferences& p = r.world().prefs();
    // The type word decides where the value lies: int and float come converted in numbers[0], a
    // string is words[3]. A double holds every 32-bit integer exactly, so the way through
    // `numbers` loses nothing.
    if (c.words[1] == "int") p.set_int(c.words[2], static_cast<std::int32_t>(c.numbers[0]));
    else if (c.words[1] == "float") p.set_float(c.words[2], static_cast<float>(c.numbers[0]));
    else p.set_string(c.words[2], c.words[3]);
    return {};
}

std::string seed(Run& r, const ScriptCommand& c) {
    // A double holds every whole number up to 2^53 exactly, which is kMaxScriptSeed, so the cast
    // gives back the seed as written.
    r.world().random().seed(static_cast<std::uint64_t>(c.numbers[0]));
    return {};
}

// The words are object, component type (or GameObject), field and value, in words[1] to words[4].
std::string set(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[1]);
    if (!o) return r.error;
    const std::string& value = c.words[4];
    // A string or reference field takes the value as written; any other reads it as JSON.
    auto parsed = [&](const Json& current) -> Json {
        // The field's present value picks the reading: 5 becomes the string "5" for a text field
        // and the number 5 for a numeric one.
        if (current.is_string() || (current.is_object() && current.contains("ref"))) return value;
        Json j = Json::parse(value, nullptr, false);
        // Text that is no JSON is handed on as a string, and the writer's answer decides whether
        // the line fails.
        return j.is_discarded() ? Json(value) : j;
    };
    if (c.words[2] == "GameObject") return write_object_field(*o, c.words[3], parsed(object_to_json(*o).value(c.words[3], Json())));
    Component* comp = r.component(*o, c.words[2]);
    if (!comp) return r.error;
    // Turns the path written for a reference field into an object, or null. Its reason goes to a
    // local string, so `r.error` stays as the lookups above left it.
    auto resolve = [&](std::string_view path) {
        std::string ignored;
        return query_object(r.world(), path, ignored);
    };
    return write_field(*comp, c.words[3], parsed(fields_to_json(*comp).value(c.words[3], Json())), resolve);
}

// Five commands share the object lookup and differ only in the event sent. The last return is
// `type`, so a further command mapped to this action needs its own test above it.
std::string pointer(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[1]);
    if (!o) return r.error;
    if (c.name == "click") return ui_click(*o);
    if (c.name == "press") return ui_press(*o);
    if (c.name == "release") return ui_release(*o);
    if (c.name == "drag") return ui_drag(*o, static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
    return ui_type(*o, c.words[2]);
}

std::string key(Run& r, const ScriptCommand& c) {
    // Any word but "down" counts as letting go.
    r.world().input().key_event(c.words[1], c.words[2] == "down");
    return {};
}

std::string axis(Run& r, const ScriptCommand& c) {
    r.world().input().set_axis(c.words[1], static_cast<float>(c.numbers[0]));
    return {};
}

std::string tilt(Run& r, const ScriptCommand& c) {
    const auto f = [&](std::size_t k) { return static_cast<float>(c.numbers[k]); };
    r.world().input().set_tilt({f(0), f(1), f(2)});
    return {};
}

// An argument as the parser let it through: a quoted text, an int, a float, an object or a word.
Value call_argument(const ScriptWord& w, const World& world) {
    // Tested first, so that a quoted "12" stays text and does not become a number.
    if (w.quoted) return w.text;
    int i = 0;
    auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), i);
    // The whole word must be used up: 3 is an int, 3.5 stops at the point and becomes a float, and
    // 3000000000 does not fit an int and becomes a float too.
    if (ec == std::errc() && end == w.text.data() + w.text.size()) return i;
    double d = 0;
    if (parse_script_number(w.text, d)) return static_cast<float>(d);
    std::string err;
    // An object is passed by its id. A word that finds none is no error here and goes on as text.
    if (GameObject* o = query_object(world, w.text, err)) return o->id();
    return w.text;
}

std::string call(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[1]);
    if (!o) return r.error;
    Component* comp = r.component(*o, c.words[2]);
    if (!comp) return r.error;
    const TypeInfo* info = TypeRegistry::instance().find(c.words[2]);
    // Checked ahead of the call, so that an unknown operation is named in the message.
    if (!info || !info->find_method(c.words[3])) return c.words[2] + " has no operation '" + c.words[3] + "'";
    Value arg;
    if (c.words.size() > 4) {
        std::vector<ScriptWord> words;
        std::string ignored;
        // Split again from the raw argument because `c.words` has lost its quotes, and
        // call_argument() needs to know about them. A single word is converted; several are passed
        // on as one text, just as written.
        split_script_words(c.argument, words, ignored);
        arg = words.size() == 1 ? call_argument(words[0], r.world()) : Value(c.argument);
    }
    // Marks the end of the log, so that a failed call is explained by the first error it logged
    // itself and not by an older one.
    std::size_t errors_before = log_lines().size();
    if (!call_method(*comp, c.words[3], arg)) {
        for (std::size_t k = errors_before; k < log_lines().size(); ++k)
            if (log_lines()[k].level == LogLevel::error) return log_lines()[k].text;
        return "the call failed";
    }
    return {};
}

std::string dump(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[1]);
    if (!o) return r.error;
    Json j = object_to_json(*o);
    j["path"] = object_path(*o);
    j["position"] = {o->transform().position().x, o->transform().position().y, o->transform().position().z};
    Json comps = Json::array();
    for (const auto& comp : o->components()) {
        Json cj = fields_to_json(*comp);
        // Set after the fields, so it replaces a field that is itself called "type".
        cj["type"] = comp->type_name();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* t : o->transform().children()) kids.push_back(t->game_object().name());
    j["children"] = std::move(kids);
    r.out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";  // stray bytes show as U+FFFD
    return {};
}

std::string expect_scene(Run& r, const ScriptCommand& c) {
    const std::string& now = r.world().active_scene().name();
    return now == c.words[2] ? "" : "the scene is '" + now + "'";
}

std::string expect_active(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[2]);
    if (!o) return r.error;
    bool want = c.words[3] == "true";
    // On failure the state is the opposite of the wanted one, so `want` alone tells which word to
    // show.
    return o->active_in_hierarchy() == want ? "" : std::string("it is ") + (want ? "inactive" : "active");
}

std::string expect_text(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[2]);
    if (!o) return r.error;
    for (const auto& comp : o->components()) {
        Json j = fields_to_json(*comp);
        // The first component with a string field "text" decides; components after it are not
        // looked at.
        if (j.contains("text") && j["text"].is_string()) {
            std::string now = j["text"].get<std::string>();
            return now == c.words[3] ? "" : "the text is \"" + now + "\"";
        }
    }
    return "'" + o->name() + "' has no text";
}

// The words are type, key and expected value, in words[2] to words[4]. For int and float the value
// was converted by the parser, so a range works as well: 10..20 holds for 15.
std::string expect_pref(Run& r, const ScriptCommand& c) {
    const Preferences& p = r.world().prefs();
    const std::string& key = c.words[3];
    if (c.words[2] == "int") {
        std::int32_t v = p.get_int(key);
        return in_expected_range(v, c) ? "" : "int " + key + " is " + std::to_string(v);
    }
    if (c.words[2] == "float") {
        float v = p.get_float(key);
        return in_expected_range(v, c) ? "" : "float " + key + " is " + std::to_string(v);
    }
    std::string v = p.get_string(key);
    return v == c.words[4] ? "" : "string " + key + " is \"" + v + "\"";
}

std::string expect_field(Run& r, const ScriptCommand& c) {
    GameObject* o = r.object(c.words[2]);
    if (!o) return r.error;
    Json j;
    if (c.words[3] == "GameObject") {
        j = object_to_json(*o);
    } else {
        Component* comp = r.component(*o, c.words[3]);
        if (!comp) return r.error;
        j = fields_to_json(*comp);
    }
    auto it = j.find(c.words[4]);
    if (it == j.end()) return c.words[3] + " has no field '" + c.words[4] + "'";
    const std::string& want = c.words[5];
    const Json& v = *it;
    // Stays false for kinds the branches below do not name, such as null or an object without
    // "ref", so a field of that kind never matches.
    bool ok = false;
    if (v.is_number()) ok = number_matches(v.get<double>(), want);
    else if (v.is_boolean()) ok = (want == "true") == v.get<bool>() && is_bool_word(want);
    else if (v.is_string()) ok = v.get<std::string>() == want;
    else if (v.is_object() && v.contains("ref")) ok = v["ref"].is_null() ? want == "null" : v["ref"].get<std::string>() == want;
    else if (v.is_array()) ok = list_matches(v, want);
    return ok ? "" : "the field is " + json_excerpt(v);
}

std::string expect_timescale(Run& r, const ScriptCommand& c) {
    float v = r.world().time().time_scale;
    return in_expected_range(v, c) ? "" : "the time scale is " + std::to_string(v);
}

std::string expect_log(Run&, const ScriptCommand& c) {
    return log_contains(c.words[2]) ? "" : "no log line contains \"" + c.words[2] + "\"";
}

std::string expect_quit(Run& r, const ScriptCommand& c) {
    // A bare `expect quit` means true.
    bool want = c.words.size() < 3 || c.words[2] == "true";
    if (r.world().quit_requested() == want) return {};
    return want ? "the game has not asked to quit" : "the game has asked to quit";
}

std::string expect_count(Run& r, const ScriptCommand& c) {
    std::size_t n = r.world().find_all_with_tag(c.words[2]).size();
    return static_cast<double>(n) == c.numbers[0] ? "" : std::to_string(n) + " active objects have tag '" + c.words[2] + "'";
}

// By the parser's command names (script_parser.cpp's grammar).
const std::map<std::string, Action, std::less<>> kActions = {
    {"boot", boot},
    {"scene", scene},
    {"frames", frames},
    {"wait", frames},  // the parser turned its seconds into frames
    {"gametime", gametime},
    {"prefs", prefs},
    {"pref", pref},
    {"seed", seed},
    {"set", set},
    {"click", pointer},
    {"press", pointer},
    {"release", pointer},
    {"drag", pointer},
    {"type", pointer},
    {"key", key},
    {"axis", axis},
    {"tilt", tilt},
    {"call", call},
    {"dump", dump},
    {"expect scene", expect_scene},
    {"expect active", expect_active},
    {"expect text", expect_text},
    {"expect pref", expect_pref},
    {"expect field", expect_field},
    {"expect timescale", expect_timescale},
    {"expect log", expect_log},
    {"expect count", expect_count},
    {"expect quit", expect_quit},
};

}  // namespace

ScriptRunner::ScriptRunner(HeadlessGame& game, std::ostream& out) : game_(game), out_(out) {}

ScriptResult ScriptRunner::run_file(const std::filesystem::path& file) {
    std::error_code ec;
    // A folder can open as a stream on some systems and then read as nothing, so it is refused
    // before the open. The error_code keeps these checks from throwing.
    if (std::filesystem::is_directory(file, ec)) return {2, printable(file.string() + ": is a folder, not a script"), 0};
    // A missing file passes this test and is reported by the open below. A pipe or device stops
    // here, where reading it could block.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        return {2, printable(file.string() + ": is not a regular file"), 0};
    // Binary, so that the parser sees the bytes and line ends as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {2, printable(file.string() + ": cannot be read"), 0};
    std::stringstream buf;
    buf << in.rdbuf();
    return run_text(buf.str(), file.string());
}

ScriptResult ScriptRunner::run_text(const std::string& text, const std::string& file_name) {
    std::vector<ScriptCommand> commands;
    std::string error;
    // The game's own frame time goes in, since the parser turns the seconds of `wait` into frames
    // with it. On failure no command has run, and the state hash stays 0.
    if (!parse_script(text, file_name, ScriptSetting{game_.dt()}, commands, error)) return {2, error, 0};
    Run run{game_, out_, {}};
    World& world = game_.world();
    for (const ScriptCommand& c : commands) {
        // A lambda, so that the prefix is put together only for a line that fails.
        auto where = [&] { return file_name + ":" + std::to_string(c.line) + ": " + script_excerpt(c.text) + ": "; };
        // Compared again after the action, because a scene can also be loaded by the game itself
        // during frames the command runs.
        const std::uint64_t failed_loads = world.failed_scene_loads();
        run.error.clear();
        // `at` throws for a name without a row, so every command the grammar accepts needs an
        // entry in kActions.
        std::string problem = kActions.at(c.name)(run, c);
        // A scene file that does not load is malformed input, whichever line asked for it.
        if (world.failed_scene_loads() != failed_loads)
            return {2, printable(where() + "a scene file is malformed: " + world.last_scene_load_error()), world.state_hash()};
        // Comes after the scene file check, so a malformed scene gives exit code 2 even when the
        // action reported a problem as well.
        if (!problem.empty()) return {1, printable(where() + problem), world.state_hash()};
    }
    return {0, {}, world.state_hash()};
}

}  // namespace furrow
