// The layers hold by the build: every #include under src/ must follow the rules below, and a
// failure names the file, the include and the rule it breaks.
//
// To let one folder use another, add a line to kAllowed with the call that needs it. Keep the
// target as narrow as the call (a header rather than a folder) when one class is all it needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// ---- the rules -------------------------------------------------------------------------------

// A unit is a folder of src/ that is one library (or one part of it), or the program's main().
// A file belongs to the longest unit its path starts with.
constexpr std::array<std::string_view, 13> kUnits = {
    "platform", "core",        "levels", "tasks",       "vehicles",     "episodes", "frontend",
    "ads",      "render/view", "render", "app/desktop", "app/main.cpp", "app",
};

// One unit's row in the layer rules. Unit names are compared whole, not as prefixes, so listing
// "render" does not grant "render/view": a unit that needs both names both, as app/desktop does.
struct Layer {
    std::string_view unit;
    std::vector<std::string_view> may_include;  // beside its own unit
    std::string_view why;
};

// Built on the first call and kept until the program ends, so the pointers layer_of hands out into
// it stay valid. Rows do not chain: a unit gets only the targets in its own row, not what those
// targets may include.
const std::vector<Layer>& layers() {
    static const std::vector<Layer> kLayers = {
        {"platform", {}, "the engine layer knows no game class"},
        {"core", {"platform"}, "game folders build on the engine and the stored keys"},
        {"levels", {"platform", "core"}, "game folders build on the engine and the stored keys"},
        {"tasks", {"platform", "core"}, "game folders build on the engine and the stored keys"},
        {"vehicles", {"platform", "core"}, "game folders build on the engine and the stored keys"},
        {"episodes", {"platform", "core"}, "game folders build on the engine and the stored keys"},
        {"frontend", {"platform", "core"}, "game folders build on the engine and the stored keys"},
        {"ads", {"platform", "core"}, "game folders build on the engine and the stored keys"},
        {"render/view", {"platform"}, "what the screen shows is worked out without GL"},
        {"render", {"platform", "render/view"}, "the renderer reads the scene, never the game"},
        {"app",
         {"platform", "core", "levels", "tasks", "vehicles", "episodes", "frontend", "ads", "render/view"},
         "the headless game, tests and tools link no GL and no window"},
        {"app/desktop",
         {"platform", "core", "levels", "tasks", "vehicles", "episodes", "frontend", "ads", "render/view", "render",
          "app"},
         "the desktop game ties everything together"},
        {"app/main.cpp",
         {"platform", "core", "levels", "tasks", "vehicles", "episodes", "frontend", "ads", "render/view", "render",
          "app", "app/desktop"},
         "main() picks the headless or the desktop game"},
    };
    return kLayers;
}

// A game folder that uses another, each for a call that really goes there. `to` is a header or
// a folder ("ads/"): a folder allows every header in it.
struct Allowed {
    std::string_view from;
    // The closing slash decides how it is matched: "ads/" is a prefix, while an entry without one
    // must equal the include path, so a folder written as "ads" would match no header.
    std::string_view to;
    // Kept for whoever reads the table: a failure lists the pair's target but not this text, and a
    // test below only asks that it is not empty.
    std::string_view why;
};

// Pairs run one way. rule_of lists them in this order, and the planted tasks/dust.cpp case expects
// levels/ui_handler.hpp to be the first pair for tasks.
constexpr Allowed kAllowed[] = {
    {"tasks", "levels/ui_handler.hpp", "a farming task ends its level by UIHandler's GameComplete or TimeOver"},
    {"tasks", "levels/on_off_manager.hpp", "field work starting lowers the tool by OnOffManager's AnimationButtonUp"},
    {"tasks", "ads/", "the full progress bar asks for an interstitial"},
    {"tasks", "vehicles/wheel_visuals.hpp", "the hitched cart starts its wheels' WheelRotate"},
    {"tasks", "vehicles/farmer_movement.hpp", "the sack carrier walks by the farmer's joystick walk"},
    {"levels", "ads/", "the level screens and the level clock ask for interstitials"},
    {"episodes", "vehicles/",
     "an episode places the chosen vehicle, points the guidance arrow (LookTar) and "
     "holds or releases the vehicle controls"},
    {"episodes", "ads/", "pause, restart and the results screen ask for interstitials"},
    {"frontend", "ads/", "the main menu's banner status, remove-ads and the settings dialog's interstitial"},
};

// Libraries whose headers belong to one part of the tree (their targets link them privately).
struct Library {
    // In kLibraries this is the start of the path, so "SDL" covers <SDL2/SDL.h>; in
    // kPrivateHeaders it is a full path, which a quoted include must equal.
    std::string_view header_prefix;  // of an <...> include
    std::string_view only_under;     // path prefix under src/
    std::string_view why;
};

// The prefix must sit at the very start of the include, which is why Bullet needs several rows:
// btBulletDynamicsCommon.h does not begin with "Bullet". An angled include that matches no row,
// such as <vector>, is free everywhere.
constexpr Library kLibraries[] = {
    {"SDL", "app/desktop/", "only the desktop game opens a window, reads devices or plays sound"},
    {"GLES", "render/", "GL is the renderer's alone"},
    {"EGL", "render/", "GL is the renderer's alone"},
    {"stb_", "render/", "the renderer rasterises fonts and writes PNGs"},
    {"btBullet", "platform/physics/", "Bullet stays inside the physics module"},
    {"Bullet", "platform/physics/", "Bullet stays inside the physics module"},
    {"LinearMath/", "platform/physics/", "Bullet stays inside the physics module"},
};

// Headers private to a folder of the engine.
constexpr Library kPrivateHeaders[] = {
    {"platform/physics/bullet_world.hpp", "platform/physics/", "no Bullet type reaches a behaviour"},
};

// ---- the check -------------------------------------------------------------------------------

struct Include {
    int line = 0;
    bool angled = false;
    std::string path;
};

// Reads the text line by line without running the preprocessor, so an include inside an #if counts
// whatever its condition. Lines that do not have the shape of an include are passed over, not
// reported.
std::vector<Include> includes_of(std::string_view text) {
    std::vector<Include> out;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // A view trimmed from the front as parts are recognised. It points into line, which the
        // next getline overwrites, so the path is copied out before then.
        std::string_view s = line;
        auto skip_blanks = [&] {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        };
        skip_blanks();
        if (!s.starts_with('#')) continue;
        s.remove_prefix(1);
        skip_blanks();
        if (!s.starts_with("include")) continue;
        s.remove_prefix(7);
        skip_blanks();
        // What follows must open a path; this drops a macro name after include, and also
        // #include_next, whose remainder here starts with an underscore.
        if (s.empty() || (s.front() != '"' && s.front() != '<')) continue;
        const char close = s.front() == '"' ? '"' : '>';
        // The search starts past the opening mark, since a quoted path opens and closes with the
        // same character.
        const std::size_t end = s.find(close, 1);
        if (end == std::string_view::npos) continue;
        out.push_back({n, close == '>', std::string(s.substr(1, end - 1))});
    }
    return out;
}

// The longest match wins whatever the order in kUnits: render/view/draw_list.hpp matches render
// and render/view and gets the latter. A unit must end at a slash or at the path's end, so a
// folder such as apple/ is not taken for app, while app/main.cpp matches as a whole file. The
// result is empty when nothing matches, and otherwise views kUnits, not the argument.
std::string_view unit_of(std::string_view path) {
    std::string_view best;
    for (std::string_view u : kUnits)
        if (path.starts_with(u) && (path.size() == u.size() || path[u.size()] == '/') && u.size() > best.size())
            best = u;
    return best;
}

// Null for a unit with no row. rule_of and check_include use the result without testing it, so
// every entry of kUnits needs a row; EveryUnitHasALayerAndEveryPairNamesAReason checks that.
const Layer* layer_of(std::string_view unit) {
    for (const Layer& l : layers())
        if (l.unit == unit) return &l;
    return nullptr;
}

std::string join(const std::vector<std::string_view>& parts) {
    std::string out;
    for (std::string_view p : parts) out += (out.empty() ? "" : ", ") + std::string(p);
    return out.empty() ? "nothing" : out;
}

// The rule as a failure states it: what the unit may include.
std::string rule_of(std::string_view unit) {
    const Layer* layer = layer_of(unit);
    std::vector<std::string_view> targets = layer->may_include;
    std::string pairs;
    for (const Allowed& a : kAllowed)
        if (a.from == unit) pairs += (pairs.empty() ? "" : ", ") + std::string(a.to);
    // The unit itself is named first because its own headers are free to it. For vehicles this
    // gives "vehicles may include vehicles, platform, core"; for platform, with no targets, just
    // "platform may include platform".
    std::string rule = std::string(unit) + " may include " + std::string(unit) + (targets.empty() ? "" : ", ") +
                       (targets.empty() ? "" : join(targets));
    if (!pairs.empty()) rule += " and the allowed pairs (" + pairs + ")";
    return rule + ": " + std::string(layer->why);
}

/// What is wrong with one include of the file at `file` (a path under src/), or "".
std::string check_include(std::string_view file, const Include& inc, const fs::path& src) {
    const std::string where = "src/" + std::string(file) + ":" + std::to_string(inc.line) + ": #include " +
                              (inc.angled ? "<" + inc.path + ">" : "\"" + inc.path + "\"");
    if (inc.angled) {
        for (const Library& lib : kLibraries)
            if (std::string_view(inc.path).starts_with(lib.header_prefix) && !file.starts_with(lib.only_under))
                return where + " breaks the rule: " + std::string(lib.header_prefix) + "* headers only under src/" +
                       std::string(lib.only_under) + " (" + std::string(lib.why) + ")";
        return {};
    }
    // Paths are tried from src/ only, so a header named relative to its own folder fails here even
    // when it lies beside the including file.
    if (!fs::exists(src / inc.path)) return where + " names no file under src/ (quoted includes are paths from src/)";
    // This has to come before the comparison of units: platform/vehicles/wheel_solver.cpp and
    // platform/physics/bullet_world.hpp are both in platform, so the same-unit return below would
    // let the include through.
    for (const Library& priv : kPrivateHeaders)
        if (inc.path == priv.header_prefix && !file.starts_with(priv.only_under))
            return where + " breaks the rule: " + std::string(priv.header_prefix) + " only from src/" +
                   std::string(priv.only_under) + " (" + std::string(priv.why) + ")";

    const std::string_view from = unit_of(file), to = unit_of(inc.path);
    if (from.empty()) return where + ": the file is in no known folder of src/ (add it to kUnits and the layers)";
    if (to.empty()) return where + ": the header is in no known folder of src/";
    // Headers of the file's own unit need no entry, which is why no layer lists itself.
    if (from == to) return {};
    const Layer* layer = layer_of(from);
    if (std::find(layer->may_include.begin(), layer->may_include.end(), to) != layer->may_include.end()) return {};
    // The narrower pairs are tried only after the layer has refused. tasks/dust.cpp gets
    // levels/ui_handler.hpp through here, while levels/selection_ui.hpp equals no entry and falls
    // to the failure.
    for (const Allowed& a : kAllowed) {
        if (a.from != from) continue;
        const bool folder = a.to.ends_with('/');
        if (folder ? std::string_view(inc.path).starts_with(a.to) : inc.path == a.to) return {};
    }
    return where + " breaks the rule: " + rule_of(from);
}

// Returns the file's bytes, or an empty string if it cannot be opened, which includes_of turns
// into an empty list.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path kSrc = FURROW_SOURCE_DIR "/src";

TEST(IncludeRules, EveryIncludeUnderSrcFollowsTheLayers) {
    std::vector<std::string> broken;
    int files = 0, includes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".hpp")) continue;
        // The tables use forward slashes and paths relative to src/, so the path is brought to
        // that form first.
        const std::string file = fs::relative(p, kSrc).generic_string();
        ++files;
        for (const Include& inc : includes_of(read_file(p))) {
            ++includes;
            if (std::string problem = check_include(file, inc, kSrc); !problem.empty()) broken.push_back(problem);
        }
    }
    // A directory walk has no promised order; sorting keeps the report the same from run to run.
    std::sort(broken.begin(), broken.end());
    std::string report;
    for (const std::string& b : broken) report += b + "\n";
    EXPECT_TRUE(broken.empty()) << broken.size() << " includes break the layers:\n" << report;
    EXPECT_GT(files, 100);  // the walk found the tree
    // An empty list of failures proves nothing if no include was parsed, so this floor guards
    // includes_of as the one above guards the walk.
    EXPECT_GT(includes, 1000);
}

// Keeps the tables in step with each other and with the tree: a missing layer would leave
// check_include a null pointer, and a pair whose header was renamed or removed fails here instead
// of lingering.
TEST(IncludeRules, EveryUnitHasALayerAndEveryPairNamesAReason) {
    for (std::string_view u : kUnits) EXPECT_NE(layer_of(u), nullptr) << u;
    for (const Allowed& a : kAllowed) {
        EXPECT_NE(layer_of(a.from), nullptr) << a.from;
        EXPECT_FALSE(a.why.empty()) << a.from << " -> " << a.to;
        EXPECT_TRUE(a.to.ends_with('/') ? fs::is_directory(kSrc / a.to) : fs::exists(kSrc / a.to))
            << a.from << " -> " << a.to << " names nothing under src/";
    }
}

// A planted bad include is caught, and the failure names the file, the include and the rule.
TEST(IncludeRules, APlantedBadIncludeFailsWithFileIncludeAndRule) {
    // The including file need not exist, since only its path is judged, but a quoted header must,
    // unless the missing-file failure is the one expected. The good cases leave the expected text
    // empty and unread.
    struct Case {
        std::string_view file, text, expect_in_failure;
    };
    const Case bad[] = {
        {"platform/world.cpp", "#include \"levels/ui_handler.hpp\"\n",
         "src/platform/world.cpp:1: #include \"levels/ui_handler.hpp\" breaks the rule: platform may include "
         "platform: the engine layer knows no game class"},
        {"vehicles/cameras.cpp", "// x\n  #  include \"tasks/sliderfilling.hpp\"\n",
         "src/vehicles/cameras.cpp:2: #include \"tasks/sliderfilling.hpp\" breaks the rule: vehicles may include "
         "vehicles, platform, core"},
        {"tasks/dust.cpp", "#include \"levels/selection_ui.hpp\"\n", "and the allowed pairs (levels/ui_handler.hpp"},
        {"render/view/draw_list.cpp", "#include \"render/gl.hpp\"\n", "render/view may include render/view, platform"},
        {"app/autoplay.cpp", "#include \"render/renderer.hpp\"\n", "link no GL and no window"},
        {"platform/world.cpp", "#include <SDL2/SDL.h>\n", "SDL* headers only under src/app/desktop/"},
        {"platform/vehicles/wheel_solver.cpp", "#include <btBulletDynamicsCommon.h>\n",
         "only under src/platform/physics/"},
        {"platform/vehicles/wheel_solver.cpp", "#include \"platform/physics/bullet_world.hpp\"\n",
         "no Bullet type reaches a behaviour"},
        {"core/global.cpp", "#include \"global.hpp\"\n", "names no file under src/"},
    };
    for (const Case& c : bad) {
        std::vector<Include> incs = includes_of(c.text);
        ASSERT_EQ(incs.size(), 1u) << c.text;
        const std::string problem = check_include(c.file, incs[0], kSrc);
        EXPECT_NE(problem.find(c.expect_in_failure), std::string::npos) << "got: " << problem;
    }
    // Each is let through by a different route: an allowed header, an allowed folder, a layer, a
    // layer naming a nested unit, and a library used in its own folder.
    const Case good[] = {
        {"tasks/dust.cpp", "#include \"levels/ui_handler.hpp\"\n", ""},
        {"frontend/sound_setting.cpp", "#include \"ads/ads_manager.hpp\"\n", ""},
        {"app/desktop/desktop_game.cpp", "#include \"render/renderer.hpp\"\n", ""},
        {"render/renderer.cpp", "#include \"render/view/draw_list.hpp\"\n", ""},
        {"platform/physics/rigid_body.cpp", "#include <btBulletDynamicsCommon.h>\n", ""},
    };
    for (const Case& c : good) {
        std::vector<Include> incs = includes_of(c.text);
        ASSERT_EQ(incs.size(), 1u) << c.text;
        EXPECT_EQ(check_include(c.file, incs[0], kSrc), "") << c.file;
    }
}

}  // namespace
}  // namespace furrow
