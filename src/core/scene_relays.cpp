#include "core/scene_relays.hpp"

#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kStartDelayAfterAnimation = 0.2f;
constexpr double kRestartRelaySeconds = 3.0;
constexpr const char* kFallbackScene = "Menu";

/// Loads `name` at once, or "Menu" with `problem` logged when the build has no such scene.
void load_or_fall_back(const std::string& name, LogLevel level, const std::string& problem) {
    if (world().has_scene(name)) {
        world().load_scene(name);
        return;
    }
    log_line(level, problem + "; loading " + kFallbackScene + " instead");
    world().load_scene(kFallbackScene);
}

}  // namespace

// ---- timed start relay -------------------------------------------------------------------------

void ZelStartLoading::on_first_frame() { invoke("StartLoading", AnimationTime + kStartDelayAfterAnimation); }

void ZelStartLoading::StartLoading() { world().load_scene(SceneToLoad); }

void ZelStartLoading::fields(FieldVisitor& v) {
    v("SceneToLoad", SceneToLoad);
    v("AnimationTime", AnimationTime);
}

void ZelStartLoading::methods(MethodTable<ZelStartLoading>& m) { m.add("StartLoading", &ZelStartLoading::StartLoading); }

// ---- named-load relay --------------------------------------------------------------------------

void ZelApplication::LoadLevel(const std::string& name) {
    prefs().set_string(kZelSceneToLoadName, name);
    world().load_scene("ZelInGameLoading");
}

void ZelInGameLoading::on_first_frame() {
    std::string name = prefs().get_string(kZelSceneToLoadName, "");
    // Entered without a stored target nothing was asked for, so that is only a warning.
    if (name.empty())
        load_or_fall_back(name, LogLevel::warning, "ZelInGameLoading: no scene to load was stored");
    else
        load_or_fall_back(name, LogLevel::error, "ZelInGameLoading: the build has no scene '" + name + "'");
}

// ---- episode restart relay ---------------------------------------------------------------------

void LoadEpi1::on_load() { start_sequence(relay()); }

Sequence LoadEpi1::relay() {
    co_await seconds(kRestartRelaySeconds);
    std::string name = "Episode" + std::to_string(prefs().get_int(kCurrentEpisode, 0));
    load_or_fall_back(name, LogLevel::error, "LoadEpi1: the build has no scene '" + name + "'");
}

}  // namespace furrow
