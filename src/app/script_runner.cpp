#include "app/script_runner.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "app/headless_game.hpp"
#include "app/object_query.hpp"
#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/scene_builder.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {
namespace {

struct Word {
    std::string text;
    std::size_t start;
    bool quoted;
};

bool split_words(const std::string& line, std::vector<Word>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Word w{{}, i, false};
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    w.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    w.text += c;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w.text += line[i++];
        }
        out.push_back(std::move(w));
    }
    return true;
}

bool parse_int(std::string_view s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_double(std::string_view s, double& v) {
    if (s.empty()) return false;
    std::string tmp(s);
    char* end = nullptr;
    v = std::strtod(tmp.c_str(), &end);
    return end == tmp.c_str() + tmp.size() && std::isfinite(v);
}

// "A..B" (inclusive) or a single number.
bool parse_number_or_range(std::string_view s, double& lo, double& hi) {
    std::size_t dots = s.find("..", 1);
    if (dots != std::string_view::npos) return parse_double(s.substr(0, dots), lo) && parse_double(s.substr(dots + 2), hi);
    if (!parse_double(s, lo)) return false;
    hi = lo;
    return true;
}

bool number_matches(double actual, std::string_view expected) {
    double lo, hi;
    if (!parse_number_or_range(expected, lo, hi)) return false;
    if (lo != hi) return actual >= lo && actual <= hi;
    double tol = 1e-6 * std::max(std::fabs(lo), std::fabs(actual)) + 1e-9;
    return std::fabs(actual - lo) <= tol;
}

bool is_bool_word(const std::string& s) { return s == "true" || s == "false"; }

// "[1, 2.5, 0..3]": numbers compare as numbers (each may be a range), anything else as JSON.
bool list_matches(const Json& actual, std::string_view want) {
    while (!want.empty() && std::isspace(static_cast<unsigned char>(want.front()))) want.remove_prefix(1);
    while (!want.empty() && std::isspace(static_cast<unsigned char>(want.back()))) want.remove_suffix(1);
    if (want.size() < 2 || want.front() != '[' || want.back() != ']') return false;
    Json whole = Json::parse(want, nullptr, false);
    if (!whole.is_discarded() && whole == actual) return true;
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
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
    if (!item.empty() || !items.empty()) items.push_back(item);
    if (items.size() != actual.size()) return false;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (actual[k].is_number()) {
            if (!number_matches(actual[k].get<double>(), items[k])) return false;
        } else {
            Json e = Json::parse(items[k], nullptr, false);
            if (e.is_discarded() || e != actual[k]) return false;
        }
    }
    return true;
}

struct Arity {
    std::size_t min, max;  // words after the command; max 99 = rest of line
};

const std::map<std::string, Arity, std::less<>> kCommands = {
    {"boot", {0, 0}},     {"scene", {1, 1}},   {"frames", {1, 1}},  {"wait", {1, 1}},   {"gametime", {1, 1}},
    {"pref", {3, 99}},    {"prefs", {1, 1}},   {"set", {4, 99}},    {"click", {1, 1}},  {"press", {1, 1}},
    {"release", {1, 1}},  {"drag", {3, 3}},    {"type", {2, 2}},    {"key", {2, 2}},    {"axis", {2, 2}},
    {"tilt", {3, 3}},     {"call", {3, 99}},   {"expect", {2, 99}}, {"dump", {1, 1}},
};

std::string check_command(const ScriptCommand& c) {
    const std::string& cmd = c.words[0];
    auto it = kCommands.find(cmd);
    if (it == kCommands.end()) return "unknown command '" + cmd + "'";
    std::size_t n = c.words.size() - 1;
    if (n < it->second.min || n > it->second.max) return "wrong number of words for '" + cmd + "'";
    const auto& w = c.words;
    double d;
    long long i;
    if ((cmd == "frames") && (!parse_int(w[1], i) || i < 0)) return "frames takes a whole number";
    if ((cmd == "wait" || cmd == "gametime") && (!parse_double(w[1], d) || d < 0)) return cmd + " takes seconds";
    if (cmd == "prefs" && w[1] != "clear") return "only 'prefs clear' exists";
    if (cmd == "pref") {
        if (w[1] != "int" && w[1] != "float" && w[1] != "string") return "pref kind is int, float or string";
        if (n != 3) return "pref takes KIND KEY VALUE";
        if (w[1] == "int" && !parse_int(w[3], i)) return "not a whole number: " + w[3];
        if (w[1] == "float" && !parse_double(w[3], d)) return "not a number: " + w[3];
    }
    if (cmd == "drag" && (!parse_double(w[2], d) || !parse_double(w[3], d))) return "drag takes OBJ X Y";
    if (cmd == "key" && w[2] != "down" && w[2] != "up") return "key takes NAME down|up";
    if (cmd == "axis" && !parse_double(w[2], d)) return "axis takes NAME VALUE";
    if (cmd == "tilt")
        for (int k = 1; k <= 3; ++k)
            if (!parse_double(w[static_cast<std::size_t>(k)], d)) return "tilt takes X Y Z";
    if (cmd == "call" && n > 4) return "call takes OBJ TYPE METHOD [ARG]";
    if (cmd == "expect") {
        const std::string& what = w[1];
        auto need = [&](std::size_t words) { return n == words; };
        if (what == "scene" && need(2)) return {};
        if (what == "active" && need(3) && is_bool_word(w[3])) return {};
        if (what == "text" && need(3)) return {};
        if (what == "pref" && need(4) && (w[2] == "int" || w[2] == "float" || w[2] == "string")) {
            double lo, hi;
            if (w[2] != "string" && !parse_number_or_range(w[4], lo, hi)) return "not a number or range: " + w[4];
            return {};
        }
        if (what == "field" && n >= 5) return {};
        if (what == "timescale" && need(2)) {
            double lo, hi;
            return parse_number_or_range(w[2], lo, hi) ? "" : "not a number or range: " + w[2];
        }
        if (what == "log" && need(2)) return {};
        if (what == "count" && need(3) && parse_int(w[3], i)) return {};
        return "malformed expect (expect scene|active|text|pref|field|timescale|log|count ...)";
    }
    return {};
}

Value parse_call_arg(const Word& w, const World& world) {
    if (w.quoted) return w.text;
    long long i;
    double d;
    if (parse_int(w.text, i)) return static_cast<int>(i);
    if (parse_double(w.text, d)) return static_cast<float>(d);
    std::string err;
    if (GameObject* o = query_object(world, w.text, err)) return o->id();
    return w.text;
}

std::string unquote_rest(const std::string& rest) {
    std::vector<Word> words;
    std::string err;
    if (split_words(rest, words, err) && words.size() == 1 && words[0].quoted) return words[0].text;
    return rest;
}

}  // namespace

bool parse_script(const std::string& text, const std::string& file_name, std::vector<ScriptCommand>& out,
                  std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Word> words;
        std::string err;
        if (!split_words(line, words, err)) {
            error = file_name + ":" + std::to_string(number) + ": " + err;
            return false;
        }
        if (words.empty() || (!words[0].quoted && words[0].text.starts_with("#"))) continue;
        ScriptCommand c;
        c.line = number;
        c.text = line.substr(words[0].start);
        for (const Word& w : words) c.words.push_back(w.text);
        // The value of set / expect field / call / pref is the rest of the line.
        std::size_t value_word = c.words[0] == "set" ? 4 : c.words[0] == "call" ? 4 : c.words[0] == "pref" ? 3
                                 : (c.words[0] == "expect" && c.words.size() > 1 && c.words[1] == "field") ? 5 : 0;
        if (value_word && words.size() > value_word) {
            std::string raw = line.substr(words[value_word].start);
            while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.pop_back();
            c.rest = c.words[0] == "call" ? raw : unquote_rest(raw);
            if (c.words[0] == "set" || c.words[0] == "expect") c.words.resize(value_word + 1), c.words[value_word] = c.rest;
        }
        if (std::string problem = check_command(c); !problem.empty()) {
            error = file_name + ":" + std::to_string(number) + ": " + problem + " in: " + c.text;
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

ScriptRunner::ScriptRunner(HeadlessGame& game, std::ostream& out) : game_(game), out_(out) {}

ScriptResult ScriptRunner::run_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {2, file.string() + ": cannot be read", 0};
    std::stringstream buf;
    buf << in.rdbuf();
    return run_text(buf.str(), file.string());
}

ScriptResult ScriptRunner::run_text(const std::string& text, const std::string& file_name) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parse_script(text, file_name, commands, error)) return {2, error, 0};
    for (const ScriptCommand& c : commands) {
        std::string problem = execute(c);
        if (!problem.empty())
            return {1, file_name + ":" + std::to_string(c.line) + ": " + c.text + ": " + problem, game_.world().state_hash()};
    }
    return {0, {}, game_.world().state_hash()};
}

std::string ScriptRunner::run_frames(std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) game_.frame();
    return {};
}

std::string ScriptRunner::execute(const ScriptCommand& c) {
    World& world = game_.world();
    const auto& w = c.words;
    const std::string& cmd = w[0];
    std::string err;
    auto object = [&](const std::string& q) -> GameObject* { return query_object(world, q, err); };
    auto component = [&](GameObject* o, const std::string& type) -> Component* {
        Component* comp = o->get_component(type);
        if (!comp) err = "'" + o->name() + "' has no " + type;
        return comp;
    };

    if (cmd == "boot") return game_.enter_scene(kFirstScene);
    if (cmd == "scene") return game_.enter_scene(w[1]);
    if (cmd == "frames") return run_frames(std::stoull(w[1]));
    if (cmd == "wait") return run_frames(static_cast<std::uint64_t>(std::llround(std::stod(w[1]) / game_.dt())));
    if (cmd == "gametime") {
        double target = world.time().time + std::stod(w[1]);
        // A frame at time scale 0.0001 adds almost nothing; give up only when time stands still.
        std::uint64_t still = 0;
        while (world.time().time + 1e-9 < target) {
            double before = world.time().time;
            game_.frame();
            still = world.time().time > before ? 0 : still + 1;
            if (still > 600) return "scaled time stands still (time scale " + std::to_string(world.time().time_scale) + ")";
        }
        return {};
    }
    if (cmd == "prefs") {
        world.prefs().clear();
        return {};
    }
    if (cmd == "pref") {
        if (w[1] == "int") world.prefs().set_int(w[2], static_cast<std::int32_t>(std::stoll(w[3])));
        else if (w[1] == "float") world.prefs().set_float(w[2], std::stof(w[3]));
        else world.prefs().set_string(w[2], c.rest);
        return {};
    }
    if (cmd == "set") {
        GameObject* o = object(w[1]);
        if (!o) return err;
        const std::string& value = w[4];
        auto parsed = [&](const Json& current) -> Json {
            if (current.is_string() || (current.is_object() && current.contains("ref"))) return value;
            Json j = Json::parse(value, nullptr, false);
            return j.is_discarded() ? Json(value) : j;
        };
        if (w[2] == "GameObject") return write_object_field(*o, w[3], parsed(object_to_json(*o).value(w[3], Json())));
        Component* comp = component(o, w[2]);
        if (!comp) return err;
        Json current = fields_to_json(*comp);
        auto resolve = [&](std::string_view path) {
            std::string e;
            return query_object(world, path, e);
        };
        return write_field(*comp, w[3], parsed(current.value(w[3], Json())), resolve);
    }
    if (cmd == "click" || cmd == "press" || cmd == "release" || cmd == "drag" || cmd == "type") {
        GameObject* o = object(w[1]);
        if (!o) return err;
        if (cmd == "click") return ui_click(*o);
        if (cmd == "press") return ui_press(*o);
        if (cmd == "release") return ui_release(*o);
        if (cmd == "drag") return ui_drag(*o, std::stof(w[2]), std::stof(w[3]));
        return ui_type(*o, w[2]);
    }
    if (cmd == "key") {
        world.input().key_event(w[1], w[2] == "down");
        return {};
    }
    if (cmd == "axis") {
        world.input().set_axis(w[1], std::stof(w[2]));
        return {};
    }
    if (cmd == "tilt") {
        world.input().set_tilt({std::stof(w[1]), std::stof(w[2]), std::stof(w[3])});
        return {};
    }
    if (cmd == "call") {
        GameObject* o = object(w[1]);
        if (!o) return err;
        Component* comp = component(o, w[2]);
        if (!comp) return err;
        const TypeInfo* info = TypeRegistry::instance().find(w[2]);
        if (!info || !info->find_method(w[3])) return w[2] + " has no operation '" + w[3] + "'";
        Value arg;
        if (w.size() > 4) {
            std::vector<Word> words;
            std::string e;
            split_words(c.rest, words, e);
            arg = words.size() == 1 ? parse_call_arg(words[0], world) : Value(c.rest);
        }
        std::size_t errors_before = log_lines().size();
        if (!call_method(*comp, w[3], arg)) {
            for (std::size_t k = errors_before; k < log_lines().size(); ++k)
                if (log_lines()[k].level == LogLevel::error) return log_lines()[k].text;
            return "the call failed";
        }
        return {};
    }
    if (cmd == "dump") {
        GameObject* o = object(w[1]);
        if (!o) return err;
        Json j = object_to_json(*o);
        j["path"] = object_path(*o);
        j["position"] = {o->transform().position().x, o->transform().position().y, o->transform().position().z};
        Json comps = Json::array();
        for (const auto& comp : o->components()) {
            Json cj = fields_to_json(*comp);
            cj["type"] = comp->type_name();
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        Json kids = Json::array();
        for (Transform* t : o->transform().children()) kids.push_back(t->game_object().name());
        j["children"] = std::move(kids);
        out_ << j.dump(2) << "\n";
        return {};
    }
    // expect ...
    const std::string& what = w[1];
    if (what == "scene") {
        const std::string& now = world.active_scene().name();
        return now == w[2] ? "" : "the scene is '" + now + "'";
    }
    if (what == "active") {
        GameObject* o = object(w[2]);
        if (!o) return err;
        bool want = w[3] == "true";
        return o->active_in_hierarchy() == want ? "" : std::string("it is ") + (want ? "inactive" : "active");
    }
    if (what == "text") {
        GameObject* o = object(w[2]);
        if (!o) return err;
        for (const auto& comp : o->components()) {
            Json j = fields_to_json(*comp);
            if (j.contains("text") && j["text"].is_string()) {
                std::string now = j["text"].get<std::string>();
                return now == w[3] ? "" : "the text is \"" + now + "\"";
            }
        }
        return "'" + o->name() + "' has no text";
    }
    if (what == "pref") {
        const std::string& key = w[3];
        const std::string& want = w[4];
        if (w[2] == "int") {
            std::int32_t v = world.prefs().get_int(key);
            return number_matches(v, want) ? "" : "int " + key + " is " + std::to_string(v);
        }
        if (w[2] == "float") {
            float v = world.prefs().get_float(key);
            return number_matches(v, want) ? "" : "float " + key + " is " + std::to_string(v);
        }
        std::string v = world.prefs().get_string(key);
        std::string expected = unquote_rest(want);
        return v == expected ? "" : "string " + key + " is \"" + v + "\"";
    }
    if (what == "field") {
        GameObject* o = object(w[2]);
        if (!o) return err;
        Json j;
        if (w[3] == "GameObject") {
            j = object_to_json(*o);
        } else {
            Component* comp = component(o, w[3]);
            if (!comp) return err;
            j = fields_to_json(*comp);
        }
        auto it = j.find(w[4]);
        if (it == j.end()) return w[3] + " has no field '" + w[4] + "'";
        const std::string& want = w[5];
        const Json& v = *it;
        bool ok = false;
        if (v.is_number()) ok = number_matches(v.get<double>(), want);
        else if (v.is_boolean()) ok = (want == "true") == v.get<bool>() && is_bool_word(want);
        else if (v.is_string()) ok = v.get<std::string>() == want;
        else if (v.is_object() && v.contains("ref")) ok = v["ref"].is_null() ? want == "null" : v["ref"].get<std::string>() == want;
        else if (v.is_array()) ok = list_matches(v, want);
        return ok ? "" : "the field is " + v.dump();
    }
    if (what == "timescale") {
        float v = world.time().time_scale;
        return number_matches(v, w[2]) ? "" : "the time scale is " + std::to_string(v);
    }
    if (what == "log") return log_contains(w[2]) ? "" : "no log line contains \"" + w[2] + "\"";
    if (what == "count") {
        std::size_t n = world.find_all_with_tag(w[2]).size();
        return static_cast<long long>(n) == std::stoll(w[3]) ? "" : std::to_string(n) + " active objects have tag '" + w[2] + "'";
    }
    return "unknown expect";
}

}  // namespace furrow
