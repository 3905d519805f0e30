#pragma once
// The game's random numbers: one seeded generator, so a run with the same seed repeats exactly.

#include <cstdint>
#include <random>

namespace furrow {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    /// An int in [min, max) (max excluded); min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    /// A float in [min, max] (both included).
    float range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(engine_));
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace furrow
