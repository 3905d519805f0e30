#include "fuzz/fuzz_targets.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/autoplay_plan.hpp"
#include "app/game_types.hpp"
#include "app/headless_game.hpp"
#include "app/script_parser.hpp"
#include "app/script_runner.hpp"
#include "platform/log.hpp"
#include "platform/preferences.hpp"
#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow::fuzz {
namespace {

namespace fs = std::filesystem;

// Scripts asking for more frames than this are only parsed, so that every input runs in
// milliseconds.
constexpr double kMostFramesRun = 30;

// A folder of this process's own for the files an input becomes; gone when the process ends.
class Scratch {
public:
    Scratch() {
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
        dir_ = base / ("furrow_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "prefabs");
        fs::create_directories(dir_ / "prefs");
        fs::create_directories(dir_ / "autoplay");
        // The game's prefabs, for scenes that use them; "fuzz" is the input's own.
        for (const auto& entry : fs::directory_iterator(fs::path(FURROW_ASSET_DIR) / "prefabs"))
            fs::create_symlink(entry.path(), dir_ / "prefabs" / entry.path().filename());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

const fs::path& scratch() {
    static Scratch s;
    return s.dir();
}

void write_file(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void quiet() {
    log_set_echo(false);
    log_clear();
}

// The input with a checksum line that matches what comes before it, so that mutations reach the
// entries instead of stopping at a checksum mismatch.
std::string sealed(std::string_view input) {
    std::string body(input.substr(0, input.rfind("\nchecksum ") + 1));  // all of it when there is none
    if (!body.empty() && body.back() != '\n') body += '\n';
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a 64, as the store writes it
    for (unsigned char c : body) h = (h ^ c) * 0x100000001b3ull;
    char line[32];
    std::snprintf(line, sizeof line, "checksum %016llx\n", static_cast<unsigned long long>(h));
    return body + line;
}

// Opens the file as the store does; what loaded must save and load back the same.
std::string round_trip(const fs::path& dir, std::string_view text) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    const fs::path file = dir / "prefs.txt";
    write_file(file, text);
    std::string loaded;
    std::uint64_t hash = 0;
    {
        Preferences store;
        store.open(file);
        loaded = store.describe();
        hash = store.hash();
        store.save();
    }
    Preferences again;
    again.open(file);
    if (again.describe() != loaded || again.hash() != hash) return "what loaded did not save and load back the same";
    return {};
}

}  // namespace

std::string scene(std::string_view input) {
    const fs::path& dir = scratch();
    quiet();
    constexpr std::string_view kPrefabMark = "\n#prefab\n";
    const std::size_t mark = input.find(kPrefabMark);
    write_file(dir / "scenes" / "Fuzz.json", input.substr(0, mark));
    std::error_code ec;
    if (mark == std::string_view::npos) fs::remove(dir / "prefabs" / "fuzz.json", ec);
    else write_file(dir / "prefabs" / "fuzz.json", input.substr(mark + kPrefabMark.size()));

    // One world for every input: making one per input costs more than most builds.
    static World& world = [&]() -> World& {
        register_game_types();
        static World w(dir);
        return w;
    }();
    SceneBuilder builder(world, "Fuzz", world.scene_file("Fuzz"));
    std::string error;
    // (Messages may quote the file's own text; the log and the script runner show it escaped.)
    if (!builder.build_all(error)) return error.empty() ? "a scene that failed to load gave no reason" : "";
    builder.take_scene();
    return {};
}

std::string script(std::string_view input) {
    quiet();
    const std::string text(input);
    std::vector<ScriptCommand> commands;
    std::string error;
    const ScriptSetting setting;
    if (!parse_script(text, "fuzz.txt", setting, commands, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) return "a malformed script's message is not one line";
        return {};
    }
    double frames = 0;
    for (const ScriptCommand& c : commands) {
        if (c.name == "frames" || c.name == "wait") frames += c.numbers.at(0);
        if (c.name == "gametime") frames += c.numbers.at(0) / setting.dt;
        if (c.name == "scene" || c.name == "boot") frames += 2;
    }
    if (frames > kMostFramesRun) return {};

    HeadlessOptions options;
    options.asset_dir = FURROW_TEST_FIXTURES "/fuzz";
    HeadlessGame game(options);
    std::ostringstream dumped;
    ScriptResult r = ScriptRunner(game, dumped).run_text(text, "fuzz.txt");
    if (r.exit_code != 0 && (r.message.empty() || r.message.find('\n') != std::string::npos))
        return "a failed script's message is not one line";
    return {};
}

std::string prefs(std::string_view input) {
    quiet();
    const fs::path dir = scratch() / "prefs";
    if (std::string broke = round_trip(dir, input); !broke.empty()) return broke;
    return round_trip(dir, sealed(input));
}

std::string plan(std::string_view input) {
    const fs::path file = scratch() / "autoplay" / "Fuzz.json";
    quiet();
    write_file(file, input);
    AutoplayPlan plan;
    std::string error;
    if (!load_autoplay_plan(file, plan, error) && error.empty()) return "a plan that failed to load gave no reason";
    return {};
}

Target target(std::string_view name) {
    if (name == "scene") return scene;
    if (name == "script") return script;
    if (name == "prefs") return prefs;
    if (name == "plan") return plan;
    return nullptr;
}

}  // namespace furrow::fuzz
