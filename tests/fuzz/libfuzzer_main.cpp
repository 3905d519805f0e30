// One libFuzzer target: the fuzz preset builds this once per target named in FURROW_FUZZ_TARGET.
// A broken property aborts, so that libFuzzer keeps the input as a crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const furrow::fuzz::Target run = furrow::fuzz::target(FURROW_FUZZ_TARGET);
    const std::string broke = run({reinterpret_cast<const char*>(data), size});
    if (!broke.empty()) {
        std::fprintf(stderr, "fuzz %s: %s\n", FURROW_FUZZ_TARGET, broke.c_str());
        std::abort();
    }
    return 0;
}
