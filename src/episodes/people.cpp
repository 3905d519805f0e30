/*
 * Walks figures round a closed route of waypoints and hides people who enter a target volume. In
 * WPSManager each frame steps towards `Target`, and entering a waypoint's trigger selects the next
 * one.
 */
#include "episodes/people.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kWaypointTag = "WP";
constexpr std::string_view kPeopleTag = "People";

}  // namespace

void WPSManager::on_first_frame() { Target = WPSObj->transform().child(i); }

void WPSManager::on_frame() {
    transform().look_at(Target->position());
    // look_at has just turned the walker, so a step along its own forward axis leads to the
    // target. The frame time keeps the speed independent of the frame rate.
    transform().translate(kForward * (kWalkSpeed * game_time().delta_time), Space::self);
}

void WPSManager::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(kWaypointTag)) return;
    Transform& route = WPSObj->transform();
    // After the last waypoint the route starts again: with 4 children `i` runs 0, 1, 2, 3, 0.
    i = i < route.child_count() - 1 ? i + 1 : 0;
    Target = route.child(i);
}

void WPSManager::fields(FieldVisitor& v) {
    v("i", i);
    v("Target", Target);
    v("WPSObj", WPSObj);
}

void TargetEntered::on_trigger_enter(Collider& other) {
    GameObject& person = other.game_object();
    if (!person.compare_tag(kPeopleTag)) return;
    log_info(person.name() + " (" + other.type_name() + ")");
    person.set_active(false);
}

}  // namespace furrow
