/*
 * Works out the torque for the driven wheels step by step. Wheel spin and the current gear give
 * the engine speed, which may trigger a shift, and a running shift timer holds the torque at zero.
 * Gear, engine speed and timer carry over between steps.
 */
#include "platform/vehicles/drivetrain.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {
namespace {

constexpr float kRadiansToRpm = 60.0f / (2.0f * 3.14159265f);

}  // namespace

float Drivetrain::torque_at(const DrivetrainSettings& s, float rpm) {
    float idle = std::max(s.idle_rpm, 0.0f);
    // Each point lies at least 1 rpm above the one before, so neither slope divides by zero.
    float peak = std::max(s.peak_rpm, idle + 1.0f);
    float top = std::max(s.max_rpm, peak + 1.0f);
    float share;
    if (rpm <= idle)
        share = 0.5f;
    else if (rpm <= peak)
        share = 0.5f + 0.5f * (rpm - idle) / (peak - idle);
    else
        share = std::max(0.0f, 1.0f - (rpm - peak) / (top - peak));
    // With the defaults, 1350 rpm is halfway from idle to peak: share 0.75, torque 315.
    return std::max(s.engine_torque, 0.0f) * share;
}

float Drivetrain::ratio(const DrivetrainSettings& s) const {
    if (gear_ < 0) return -std::fabs(s.reverse_ratio) * s.final_drive;
    if (s.gear_ratios.empty()) return s.final_drive;
    int i = std::clamp(gear_, 1, static_cast<int>(s.gear_ratios.size())) - 1;
    return s.gear_ratios[static_cast<std::size_t>(i)] * s.final_drive;
}

void Drivetrain::select_direction(const DrivetrainSettings& s, bool reverse) {
    if (reverse == (gear_ < 0)) return;
    gear_ = reverse ? -1 : 1;
    shift_left_ = std::max(s.shift_time, 0.0f);
}

float Drivetrain::step(const DrivetrainSettings& s, float wheel_spin, float throttle, float dt) {
    float r = ratio(s);
    // In first gear by default, 10 rad/s times 22 is 220 rad/s, about 2101 rpm.
    rpm_ = std::max(std::fabs(wheel_spin * r) * kRadiansToRpm, s.idle_rpm);
    int top_gear = std::max(static_cast<int>(s.gear_ratios.size()), 1);
    if (gear_ > 0 && shift_left_ <= 0.0f) {
        // By default this is 2380 rpm; going from 4.0 to 2.4 drops that to 1428, still above the
        // 1120 that would shift back down.
        if (rpm_ > s.shift_up * s.max_rpm && gear_ < top_gear) {
            ++gear_;
            shift_left_ = std::max(s.shift_time, 0.0f);
        } else if (rpm_ < s.shift_down * s.max_rpm && gear_ > 1) {
            --gear_;
            shift_left_ = std::max(s.shift_time, 0.0f);
        }
    }
    if (shift_left_ > 0.0f) {
        shift_left_ -= dt;
        return 0.0f;
    }
    return torque_at(s, rpm_) * std::clamp(throttle, 0.0f, 1.0f) * r * s.efficiency;
}

}  // namespace furrow
