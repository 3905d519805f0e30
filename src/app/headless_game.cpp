/*
 * Drives a World at a fixed time step and, when a recorder is set, writes down what is needed to
 * replay the run. Scene entries and UI input pass through methods that first record changes to the
 * stored values, then act. frame() is the single place where the world advances. The recorder, the
 * entering_ flag and the remembered copy of the stored values together decide what goes into the
 * script.
 */
#include "app/headless_game.hpp"

#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "app/game_clips.hpp"
#include "app/game_types.hpp"
#include "app/input_recorder.hpp"
#include "platform/log.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {

// Zero-padded to 16 digits, so 255 ends in ff after fourteen zeros. With the terminator that takes
// 17 of the 20 bytes.
std::string hash_text(std::uint64_t hash) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, hash);
    return buf;
}

HeadlessGame::HeadlessGame(const HeadlessOptions& options)
    : world_(options.asset_dir), dt_(options.dt), hash_trace_(options.hash_trace) {
    // Types and clip lengths are set up here because enter_scene() can load a scene as soon as the
    // constructor returns.
    register_game_types();
    register_game_clip_lengths();
    world_.random().seed(options.seed);
    if (options.prefs_file) world_.prefs().open(*options.prefs_file);
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::frame() {
    if (world_.quit_requested()) return;
    world_.frame(dt_);
    if (recorder_) {
        // Frames run inside enter_scene() are left out, since replaying the `scene` line runs them
        // itself.
        if (!entering_) recorder_->frame_done();
        note_replayed_prefs();
    }
    if (hash_trace_) *hash_trace_ << world_.time().frame_count << ' ' << hash_text(world_.state_hash()) << '\n';
}

std::string HeadlessGame::enter_scene(const std::string& name) {
    if (!world_.has_scene(name)) return "scene '" + name + "' is not in the build";
    if (recorder_) {
        record_prefs();
        recorder_->command("scene " + InputRecorder::word(name));
    }
    entering_ = true;
    // Errors already logged are counted so that a failure reports only a new one: with 2 before
    // and 3 after, the third one's text is used.
    std::size_t errors_before = 0;
    for (const LogLine& l : log_lines()) errors_before += l.level == LogLevel::error;
    world_.load_scene(name);
    frame();  // the load happens at the end of this frame
    if (world_.active_scene().name() != name) {
        entering_ = false;
        std::string last;
        std::size_t errors = 0;
        for (const LogLine& l : log_lines())
            if (l.level == LogLevel::error && ++errors > errors_before) last = l.text;
        return "scene '" + name + "' did not load" + (last.empty() ? "" : ": " + last);
    }
    frame();  // its first frame
    entering_ = false;
    return {};
}

void HeadlessGame::record_to(InputRecorder* recorder) {
    // The recorder is not owned: the caller must keep it alive until it is replaced or set to
    // null.
    recorder_ = recorder;
    prefs_replayed_text_ = world_.prefs().describe();
    prefs_replayed_ = world_.prefs().hash();
}

void HeadlessGame::note_replayed_prefs() {
    // The hash is compared first, so the full text is built only after a change.
    const std::uint64_t now = world_.prefs().hash();
    if (now == prefs_replayed_) return;
    prefs_replayed_ = now;
    prefs_replayed_text_ = world_.prefs().describe();
}

void HeadlessGame::reseed(std::uint64_t seed) {
    world_.random().seed(seed);
    if (recorder_) recorder_->command("seed " + std::to_string(seed));
}

void HeadlessGame::record_prefs() {
    if (world_.prefs().hash() == prefs_replayed_) return;
    // The old text has to be copied before note_replayed_prefs() overwrites it. Callers check that
    // recorder_ is set, as it is used here unchecked.
    const std::string before = prefs_replayed_text_;
    note_replayed_prefs();
    recorder_->prefs(before, prefs_replayed_text_);
}

// The stored values go first: what the caller wrote before the input is there when it replays.
// What the input itself stores is the replay's own doing.
template <class Deliver, class Write>
std::string HeadlessGame::input(Deliver deliver, Write write) {
    if (recorder_) record_prefs();
    std::string why = deliver();
    if (recorder_) {
        // Refused input leaves no line in the script, but stored values recorded ahead of it stay.
        if (why.empty()) write(*recorder_);
        note_replayed_prefs();
    }
    return why;
}

std::string HeadlessGame::click(GameObject& target) {
    return input([&] { return ui_click(target); }, [&](InputRecorder& r) { r.ui("click", target); });
}

std::string HeadlessGame::press(GameObject& target, int pointer) {
    return input([&] { return ui_press(target, pointer); }, [&](InputRecorder& r) { r.ui("press", target); });
}

std::string HeadlessGame::release(GameObject& target, int pointer) {
    return input([&] { return ui_release(target, pointer); }, [&](InputRecorder& r) { r.ui("release", target); });
}

std::string HeadlessGame::drag(GameObject& target, float x, float y, int pointer) {
    return input([&] { return ui_drag(target, x, y, pointer); }, [&](InputRecorder& r) { r.drag(target, {x, y}); });
}

}  // namespace furrow
