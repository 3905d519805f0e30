// Headless frames per second of wall time.

#include <benchmark/benchmark.h>

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace {

void BM_EmptyWorldFrame(benchmark::State& state) {
    furrow::log_set_echo(false);
    furrow::World world;
    for (auto _ : state) world.frame(1.0f / 60.0f);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyWorldFrame);

}  // namespace
