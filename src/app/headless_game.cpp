#include "app/headless_game.hpp"

#include "app/game_clips.hpp"
#include "app/game_types.hpp"
#include "platform/log.hpp"

namespace furrow {

HeadlessGame::HeadlessGame(const HeadlessOptions& options) : world_(options.asset_dir), dt_(options.dt) {
    register_game_types();
    register_game_clip_lengths();
    world_.random().seed(options.seed);
    if (options.prefs_file) world_.prefs().open(*options.prefs_file);
}

HeadlessGame::~HeadlessGame() = default;

std::string HeadlessGame::enter_scene(const std::string& name) {
    if (!world_.has_scene(name)) return "scene '" + name + "' is not in the build";
    std::size_t errors_before = 0;
    for (const LogLine& l : log_lines()) errors_before += l.level == LogLevel::error;
    world_.load_scene(name);
    frame();  // the load happens at the end of this frame
    if (world_.active_scene().name() != name) {
        std::string last;
        std::size_t errors = 0;
        for (const LogLine& l : log_lines())
            if (l.level == LogLevel::error && ++errors > errors_before) last = l.text;
        return "scene '" + name + "' did not load" + (last.empty() ? "" : ": " + last);
    }
    frame();  // its first frame
    return {};
}

}  // namespace furrow
