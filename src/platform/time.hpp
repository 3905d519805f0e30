#pragma once
// Game time. The time scale is process-wide and survives scene loads; it is the pause mechanism.

#include <cstdint>

namespace furrow {

struct Time {
    /// The physics step, in seconds of scaled time.
    static constexpr float kFixedStep = 0.02f;

    float time_scale = 1.0f;
    /// Scaled seconds of the current frame (the physics step inside a physics callback).
    float delta_time = 0.0f;
    /// Real seconds of the current frame.
    float unscaled_delta_time = 0.0f;
    /// Exponentially smoothed scaled frame time.
    float smooth_delta_time = 0.0f;
    /// Scaled seconds since start.
    double time = 0.0;
    /// Real seconds since start.
    double real_time = 0.0;
    std::uint64_t frame_count = 0;
    bool in_physics_step = false;
};

}  // namespace furrow
