/*
 * Writes a session as a text script, one command a line. Every line goes through line(), which
 * first writes the frames counted since the previous one, so commands keep their distance in time.
 * Targets are written as object paths and stored values as `pref` lines. finish() closes the
 * script by writing out the last frames.
 */
#include "app/input_recorder.hpp"

#include <cctype>
#include <charconv>
#include <ostream>
#include <set>
#include <sstream>

#include "app/object_query.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

std::string number(float v) {
    char buf[32];
    // Shortest text that reads back as the same float, so a drag replays exactly.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars ignores the locale and adds no terminator, so the string is built from the end
    // pointer: 0.1f gives 0.1.
    return std::string(buf, r.ptr);
}

// Newlines and tabs are escaped to keep the text on one script line; quotes and backslashes, to
// keep the string from ending early.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

InputRecorder::InputRecorder(std::ostream& out, const World& world, const RecordingStart& start)
    : out_(out), world_(world) {
    line("# Input recorded by " + start.player + ". Replay it with the same frame time and seed:");
    line("#   furrow --headless --script FILE --dt " + number(start.dt) + " --seed " + std::to_string(start.seed));
    pref_lines(start.prefs);
    if (!start.first_command.empty()) line(start.first_command);
}

void InputRecorder::pref_lines(const std::string& description) {
    std::istringstream prefs(description);
    std::string kind, key, value;
    // Each line is a kind, a key and the rest as the value, so a value may contain spaces. getline
    // leaves the separating space in front, which is stripped below.
    while (prefs >> kind >> key && std::getline(prefs, value)) {
        std::size_t from = value.find_first_not_of(' ');
        value = from == std::string::npos ? std::string() : value.substr(from);
        line("pref " + kind + " " + key + " " + value);
    }
}

void InputRecorder::prefs(const std::string& before, const std::string& after) {
    auto lines_of = [](const std::string& text) {
        std::set<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.insert(l);
        return lines;
    };
    // "int Key 3": the key is the second word (a key holds one value of any kind).
    auto key_of = [](const std::string& l) {
        const std::size_t from = l.find(' ') + 1;
        return l.substr(from, l.find(' ', from) - from);
    };
    const std::set<std::string> was = lines_of(before), now = lines_of(after);
    std::set<std::string> keys_now;
    for (const std::string& l : now) keys_now.insert(key_of(l));
    // A key that has vanished is expressed by clearing the store and writing every value again.
    // From A=1, B=2 to just A=1 gives `prefs clear` and then A.
    for (const std::string& l : was)
        if (!keys_now.count(key_of(l))) {
            line("prefs clear");
            pref_lines(after);
            return;
        }
    std::string changed;
    // With no key removed, only new or altered lines are written: B going from 2 to 5 gives one
    // line for B and none for A.
    for (const std::string& l : now)
        if (!was.count(l)) changed += l + "\n";
    pref_lines(changed);
}

// The stream must outlive the recorder, since finish() may still write to it here.
InputRecorder::~InputRecorder() { finish(); }

void InputRecorder::line(const std::string& text) {
    // Waiting frames go out before the command, so that it replays after the same number of
    // frames.
    if (pending_frames_ > 0) {
        out_ << "frames " << pending_frames_ << '\n';
        pending_frames_ = 0;
    }
    out_ << text << '\n';
    // Flushing each line leaves a usable script up to the last command if the game stops abruptly.
    out_.flush();
}

std::string InputRecorder::word(const std::string& text) {
    // An empty word is quoted too, or the argument would vanish from the line.
    bool plain = !text.empty();
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\\') plain = false;
    return plain ? text : quoted(text);
}

std::string InputRecorder::target_word(const GameObject& target) {
    std::string path = object_path(target);
    std::string error;
    // The replay finds objects by path; a twin with the same path would take the event there.
    if (query_object(world_, path, error) != &target)
        line("# warning: '" + path + "' names another object first; the replay may differ here");
    return word(path);
}

void InputRecorder::ui(std::string_view command, const GameObject& target) {
    std::string w = target_word(target);
    line(std::string(command) + " " + w);
}

void InputRecorder::drag(const GameObject& target, Vec2 position) {
    std::string w = target_word(target);
    line("drag " + w + " " + number(position.x) + " " + number(position.y));
}

void InputRecorder::type(const GameObject& target, const std::string& text) {
    std::string w = target_word(target);
    // The text is quoted even when it is a single plain word, unlike the target.
    line("type " + w + " " + quoted(text));
}

void InputRecorder::key(std::string_view name, bool down) {
    line("key " + word(std::string(name)) + (down ? " down" : " up"));
}

void InputRecorder::call(const GameObject& target, std::string_view type, std::string_view method) {
    std::string w = target_word(target);
    line("call " + w + " " + word(std::string(type)) + " " + word(std::string(method)));
}

void InputRecorder::finish() {
    if (finished_) return;
    // Set first, so that the destructor does nothing after an explicit finish().
    finished_ = true;
    // The comment is there to make line() write the trailing frames; without it, frames after the
    // last command would be lost.
    if (pending_frames_ > 0) line("# end of the session");
}

}  // namespace furrow
