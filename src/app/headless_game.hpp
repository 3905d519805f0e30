#pragma once
// The game without a window, GL or audio device: a fixed frame time and a seed make every run
// reproducible. Tests, automation scripts, the autoplay bot and the benchmarks run this way.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/world.hpp"

namespace furrow {

class InputRecorder;

/// The scene the game starts in.
inline constexpr const char* kFirstScene = "Splash";

/// The most frames one request may advance the headless game (a script's `frames`, `wait` or
/// `gametime`, `--frames`): 4.6 hours of game at the default 1/60 s, so that no number given can
/// make a run go on for ever.
inline constexpr std::uint64_t kMaxAdvanceFrames = 1'000'000;

struct HeadlessOptions {
    std::optional<std::filesystem::path> prefs_file;  // none: an empty store in memory
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::filesystem::path asset_dir = World::default_asset_dir();
    /// When given, every frame run writes a line "FRAME HASH" there: the frame's number and the
    /// state hash after it (hash_text()), so that two runs compare tick by tick from outside.
    std::ostream* hash_trace = nullptr;
};

/// "0123456789abcdef": a state hash as the command line prints it (16 hex digits).
std::string hash_text(std::uint64_t hash);

class HeadlessGame {
public:
    explicit HeadlessGame(const HeadlessOptions& options);
    ~HeadlessGame();

    World& world() { return world_; }
    float dt() const { return dt_; }
    /// One frame of the fixed frame time; none once the game has asked to quit.
    void frame();
    /// Loads a scene and runs until its first frame is done. "" or what went wrong.
    std::string enter_scene(const std::string& name);

    /// From now on the scene entries, the UI input below and the frames between them are written
    /// to `recorder` as a script that replays them (with the stored values the caller changed in
    /// between); null stops recording.
    void record_to(InputRecorder* recorder);
    /// Seeds the game's random numbers again, as a fresh game with this seed starts (recorded).
    void reseed(std::uint64_t seed);
    /// UI input as ui_events.hpp delivers it, recorded when delivered: "" or why it was refused.
    std::string click(GameObject& target);
    std::string press(GameObject& target, int pointer);
    std::string release(GameObject& target, int pointer);
    std::string drag(GameObject& target, float x, float y, int pointer);

private:
    // Writes the stored values when the caller changed them since the last frame or input.
    void record_prefs();
    void note_replayed_prefs();
    // Delivers UI input and records it when it was delivered.
    template <class Deliver, class Write>
    std::string input(Deliver deliver, Write write);

    World world_;
    float dt_;
    std::ostream* hash_trace_;
    InputRecorder* recorder_ = nullptr;
    bool entering_ = false;  // inside enter_scene: its frames are the `scene` line's own
    // The store after the last frame or input recorded, which the replay has there too.
    std::uint64_t prefs_replayed_ = 0;
    std::string prefs_replayed_text_;
};

}  // namespace furrow
