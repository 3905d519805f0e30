#pragma once
// Traffic on the episodes' roads: a vehicle that drives a loop of waypoint triggers with no
// physics of its own, steering smoothly toward the next waypoint and spinning its wheels.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Collider;

/// Drives along its local forward axis at `speed`, turning toward waypoint `i` by at most
/// 2 radians a second. Waypoints are the children of `waypoints`, tagged "P", each a trigger:
/// one it enters is hidden until the lap ends, so it counts once. At the end of the lap waypoint
/// 0 comes back at once and the others 3 s of game time later (`active`).
///
/// A waypoint parent serves one vehicle: a second vehicle on it would hide the first one's
/// waypoints, so every loop carries its own.
class Traffic : public Behaviour {
    FURROW_TYPE(Traffic)

public:
    float speed = 0.0f;                  // units a second
    Ref<Transform> waypoints;            // parent of the route's waypoints, in order
    int i = 0;                           // the waypoint being driven to
    float wheel_rotation_speed = 0.0f;   // wheel spin, degrees per unit driven
    std::vector<Ref<Transform>> wheels;  // the four wheel models
    bool flag = false;                   // declared, not used
    float rotation_speed = 1500.0f;      // declared, not used
    static int count;                    // shared by all instances; declared, not used

    /// Shows every waypoint of the route again.
    void active();

    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<Traffic>& m);
};

}  // namespace furrow
