#pragma once
// Writes a played session's input as an automation script, so that the headless game replays it
// to the same state: the stored values the session started from, how it started, then every UI
// call and key change that reached the game, with the frames that ran between them.
//
// The desktop game records with a fixed frame time (written in the header with the seed), because
// only the same frame times give the same physics and timers on replay.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace furrow {

class World;
class GameObject;

struct RecordingStart {
    /// Who played, for the header's first line.
    std::string player = "the desktop game";
    /// "boot", or "scene NAME" when the session started in another scene; "" when the first
    /// command comes later (command()).
    std::string first_command = "boot";
    float dt = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    /// The store the session starts from, as Preferences::describe() gives it.
    std::string prefs;
};

class InputRecorder {
public:
    /// Writes the header, the stored values and the first command. The first command's frames are
    /// the game's own start, so the frames counted begin after it.
    InputRecorder(std::ostream& out, const World& world, const RecordingStart& start);
    ~InputRecorder();

    /// One frame ran.
    void frame_done() { ++pending_frames_; }
    /// A UI call that was delivered: "press", "release" or "click".
    void ui(std::string_view command, const GameObject& target);
    void drag(const GameObject& target, Vec2 position);
    void type(const GameObject& target, const std::string& text);
    void key(std::string_view name, bool down);
    /// An operation the session called on a behaviour by name, outside the UI (an ad's end).
    void call(const GameObject& target, std::string_view type, std::string_view method);
    /// Any other script line, such as "scene NAME" when the session enters a scene.
    void command(const std::string& text) { line(text); }
    /// The stored values that changed from `before` to `after` (each Preferences::describe()):
    /// a `pref` line for each, or, when a key is gone, `prefs clear` and every value.
    void prefs(const std::string& before, const std::string& after);
    /// Writes the frames run since the last event, so the replay ends where the session ended.
    void finish();

    /// How `text` is written as one script word (quoted when it must be).
    static std::string word(const std::string& text);

private:
    void line(const std::string& text);
    void pref_lines(const std::string& description);
    std::string target_word(const GameObject& target);

    std::ostream& out_;
    const World& world_;
    std::uint64_t pending_frames_ = 0;
    bool finished_ = false;
};

}  // namespace furrow
