#pragma once
// How the autoplay bot steers: from what the screen shows (the body's pose, the machine's speed)
// and a waypoint, which on-screen controls a player would hold this frame. Pure decisions; the
// runner turns them into presses, releases and joystick drags.

#include "platform/math.hpp"

namespace furrow {

struct SteerView {
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    float speed = 0.0f;  // the machine's speed, as its gauge shows
};

/// Signed angle in degrees from the body's heading to the target on the ground plane: positive
/// when the target lies to the right.
float heading_error_degrees(const SteerView& view, const Vec3& target);
/// Distance on the ground plane.
float ground_distance(const Vec3& a, const Vec3& b);

struct DriveControls {
    bool arrived = false;
    bool pedal = false;
    int steer = 0;  // -1 hold left, 0 neither, +1 hold right
};

/// A machine on pedal and steering buttons: steer while the heading is off by more than a few
/// degrees, keep on the pedal unless above `max_speed` (0: no limit).
DriveControls drive_towards(const SteerView& view, const Vec3& target, float radius, float max_speed);

struct WalkControls {
    bool arrived = false;
    float x = 0.5f, y = 0.5f;  // the joystick's knob, normalised inside it
};

/// The farmer on the joystick (sideways turns, up walks): turn on the spot when the target is well
/// off to a side, otherwise walk on while turning towards it.
WalkControls walk_towards(const SteerView& view, const Vec3& target, float radius);

}  // namespace furrow
