/*
 * Moves a vehicle by its transform alone, one step per frame, while trigger entries advance the
 * waypoint index that the steering reads. The end of a lap resets that index and schedules the
 * return of the hidden waypoints.
 */
#include "episodes/traffic.hpp"

#include <glm/geometric.hpp>

#include "platform/physics/collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kTurnRadiansPerSecond = 2.0f;
constexpr float kMaxLengthChange = 100.0f;
constexpr float kWaypointsBackAfter = 3.0f;  // seconds of game time after the lap ends
constexpr int kWheelCount = 4;
constexpr std::string_view kWaypointTag = "P";

}  // namespace

int Traffic::count = 0;

void Traffic::on_frame() {
    float dt = game_time().delta_time;
    transform().translate(kForward * (speed * dt), Space::self);

    Vec3 d = waypoints->child(i)->position() - transform().position();
    // The turn is capped by frame time: at 0.02 s it is at most 2 × 0.02 = 0.04 radians.
    Vec3 heading = rotate_towards(transform().forward(), d, kTurnRadiansPerSecond * dt, kMaxLengthChange);
    // A heading of almost no length has no direction to look along, so the old rotation is kept.
    if (glm::length(heading) > 1e-6f) transform().set_rotation(quat_look_rotation(heading, kUp));

    if (wheels.size() < kWheelCount) throw MissingObjectError(name() + ": fewer than four wheels");
    for (int w = 0; w < kWheelCount; ++w)
        wheels[static_cast<std::size_t>(w)]->rotate(kRight, speed * wheel_rotation_speed * dt);
}

void Traffic::on_trigger_enter(Collider& other) {
    GameObject& waypoint = other.game_object();
    if (!waypoint.compare_tag(kWaypointTag)) return;
    ++i;
    waypoint.set_active(false);
    // With 5 waypoints, entering the last takes i from 4 to 5; it must wrap here, before on_frame
    // asks for child 5.
    if (i == waypoints->child_count()) {
        i = 0;
        // Waypoint 0 is the next target, so it cannot wait for the delayed call like the others.
        waypoints->child(0)->game_object().set_active(true);
        invoke("active", kWaypointsBackAfter);
    }
}

void Traffic::active() {
    for (Transform* child : waypoints->children()) child->game_object().set_active(true);
}

void Traffic::fields(FieldVisitor& v) {
    v("speed", speed);
    v("waypoints", waypoints);
    v("i", i);
    v("wheel_rotation_speed", wheel_rotation_speed);
    v("wheels", wheels);
    v("flag", flag);
    v("rotation_speed", rotation_speed);
    v("count", count);
}

void Traffic::methods(MethodTable<Traffic>& m) { m.add("active", &Traffic::active); }

}  // namespace furrow
