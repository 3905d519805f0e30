/*
 * Turns a pose and a waypoint into one frame's controls, keeping no state between calls. Both
 * steering functions test the ground distance first, then map the signed heading error to buttons
 * or to a knob position.
 */
#include "app/autoplay_steering.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {
namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kSteerDeadBand = 4.0f;   // degrees left unsteered, so it does not weave
constexpr float kWalkOnBelow = 35.0f;    // degrees: closer than this the farmer walks while turning
constexpr float kFullTurnAt = 40.0f;     // degrees of error that get full sideways knob

}  // namespace

float ground_distance(const Vec3& a, const Vec3& b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

float heading_error_degrees(const SteerView& view, const Vec3& target) {
    Vec3 to = target - view.position;
    float ahead = to.x * view.forward.x + to.z * view.forward.z;
    float side = to.x * view.right.x + to.z * view.right.z;
    // A target straight above or below has no direction on the ground, so it counts as dead ahead.
    if (ahead == 0.0f && side == 0.0f) return 0.0f;
    return std::atan2(side, ahead) * kDegrees;
}

DriveControls drive_towards(const SteerView& view, const Vec3& target, float radius, float max_speed) {
    DriveControls c;
    if (ground_distance(view.position, target) <= radius) {
        c.arrived = true;
        return c;
    }
    float error = heading_error_degrees(view, target);
    c.steer = error > kSteerDeadBand ? 1 : error < -kSteerDeadBand ? -1 : 0;
    // The absolute speed makes the limit hold in reverse too; a limit of 0 or less switches it
    // off.
    c.pedal = !(max_speed > 0.0f && std::fabs(view.speed) > max_speed);
    return c;
}

WalkControls walk_towards(const SteerView& view, const Vec3& target, float radius) {
    WalkControls c;
    if (ground_distance(view.position, target) <= radius) {
        c.arrived = true;
        return c;
    }
    float error = heading_error_degrees(view, target);
    // An error of 20 degrees gives 0.5 + 0.5 * 0.5 = 0.75; from 40 degrees on the knob stays at
    // the edge, 1.0.
    c.x = 0.5f + 0.5f * std::clamp(error / kFullTurnAt, -1.0f, 1.0f);
    c.y = std::fabs(error) < kWalkOnBelow ? 1.0f : 0.5f;
    return c;
}

}  // namespace furrow
