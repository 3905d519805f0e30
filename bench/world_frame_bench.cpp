// Headless frames per second of wall time: an empty world as the baseline, then the level scene.

#include <benchmark/benchmark.h>

#include "app/headless_game.hpp"
#include "platform/component_fields.hpp"
#include "platform/log.hpp"

namespace furrow {
namespace {

void report_rate(benchmark::State& state) {
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyWorldFrame(benchmark::State& state) {
    log_set_echo(false);
    HeadlessGame game(HeadlessOptions{});
    for (auto _ : state) game.frame();
    report_rate(state);
}
BENCHMARK(BM_EmptyWorldFrame);

// The level scene as a player gets it: one level group kept, the others destroyed.
void BM_MainGameplayFrame(benchmark::State& state) {
    log_set_echo(false);
    HeadlessGame game(HeadlessOptions{});
    game.world().prefs().set_int("LevelNo", static_cast<int>(state.range(0)));
    if (std::string e = game.enter_scene("MainGameplay"); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    game.world().time().time_scale = 1.0f;
    for (auto _ : state) game.frame();
    report_rate(state);
}
BENCHMARK(BM_MainGameplayFrame)->Arg(0)->Arg(8);

// The level scene with all twelve level groups loaded and active: the level set-up is kept from
// running (its behaviour disabled before its first frame), then every group is switched on.
void BM_MainGameplayAllGroupsFrame(benchmark::State& state) {
    log_set_echo(false);
    HeadlessGame game(HeadlessOptions{});
    World& world = game.world();
    world.load_scene("MainGameplay");
    game.frame();  // the scene switches in at the end of this frame; no first frame has run yet
    GameObject* controller = nullptr;
    world.each_object([&](GameObject& o) {
        if (!controller && o.get_component("GamePlayController")) controller = &o;
    }, true);
    if (!controller) {
        state.SkipWithError("no GamePlayController in MainGameplay");
        return;
    }
    auto* setup = static_cast<Behaviour*>(controller->get_component("GamePlayController"));
    Json groups = fields_to_json(*setup)["LevelArr"];
    setup->set_enabled(false);
    int active = 0;
    for (const Json& g : groups)
        if (g.contains("ref") && g["ref"].is_string())
            if (GameObject* o = world.find_path(g["ref"].get<std::string>(), true)) {
                o->set_active(true);
                ++active;
            }
    world.time().time_scale = 1.0f;
    for (auto _ : state) game.frame();
    state.counters["groups"] = active;
    report_rate(state);
}
BENCHMARK(BM_MainGameplayAllGroupsFrame);

// A level as the autoplay starts each one: a new game enters the level scene (built from the plan
// kept since the first load), runs its first frame, and goes again with everything in it.
void BM_MainGameplayLoad(benchmark::State& state) {
    log_set_echo(false);
    for (auto _ : state) {
        HeadlessGame game(HeadlessOptions{});
        game.world().prefs().set_int("LevelNo", static_cast<int>(state.range(0)));
        if (std::string e = game.enter_scene("MainGameplay"); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
    }
}
BENCHMARK(BM_MainGameplayLoad)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow
