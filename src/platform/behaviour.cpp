/*
 * Connects a behaviour to the current world, which does the scheduling and is told when the
 * enabled flag changes. The default per-frame and contact callbacks only note that the class has
 * none of its own. An override must therefore not call the base version, or its callback would be
 * marked as lacking.
 */
#include "platform/behaviour.hpp"

#include "platform/world.hpp"

namespace furrow {

void Behaviour::set_enabled(bool enabled) {
    // Setting the same value again must not run the enable or disable callback twice.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!World::exists()) return;
    // Comes before the active check, so the world hears of the change for inactive objects too.
    World::current().refresh_callbacks(*this);
    if (!game_object().active_in_hierarchy()) return;
    if (enabled)
        World::current().behaviour_activated(*this);
    else
        World::current().behaviour_deactivated(*this);
}

void Behaviour::on_frame() { World::current().lacks_callback(*this, BehaviourCallback::frame); }

void Behaviour::on_physics_step() { World::current().lacks_callback(*this, BehaviourCallback::physics_step); }

void Behaviour::on_after_frame() { World::current().lacks_callback(*this, BehaviourCallback::after_frame); }

// Contact defaults set the behaviour's own bit without going through the world: trigger_enter has
// value 3, so bit 8 is set.
void Behaviour::on_trigger_enter(Collider&) { lacks(BehaviourCallback::trigger_enter); }

void Behaviour::on_trigger_stay(Collider&) { lacks(BehaviourCallback::trigger_stay); }

void Behaviour::on_trigger_leave(Collider&) { lacks(BehaviourCallback::trigger_leave); }

void Behaviour::on_collision_enter(const Collision&) { lacks(BehaviourCallback::collision_enter); }

void Behaviour::on_collision_stay(const Collision&) { lacks(BehaviourCallback::collision_stay); }

void Behaviour::on_collision_leave(const Collision&) { lacks(BehaviourCallback::collision_leave); }

bool Behaviour::is_active_and_enabled() const { return enabled_ && game_object().active_in_hierarchy(); }

// The -1 fills the place of the interval, which a single call does not have.
void Behaviour::invoke(std::string_view method, float delay) { World::current().schedule_invoke(*this, method, delay, -1.0f); }

void Behaviour::invoke_repeating(std::string_view method, float delay, float rate) {
    World::current().schedule_invoke(*this, method, delay, rate);
}

void Behaviour::cancel_invoke() { World::current().cancel_invokes(*this, {}); }

void Behaviour::cancel_invoke(std::string_view method) { World::current().cancel_invokes(*this, method); }

bool Behaviour::is_invoking(std::string_view method) const { return World::current().has_invoke(*this, method); }

void Behaviour::start_sequence(Sequence sequence) {
    if (sequence.done()) return;
    // The enabled flag is not consulted, so a disabled behaviour on an active object can still
    // start one.
    if (!game_object().active_in_hierarchy()) return;  // sequences run only on active objects
    sequences_.push_back(std::move(sequence));
    // Only going from none to one calls the world; a second sequence makes the size 2 and skips
    // it.
    if (sequences_.size() == 1) World::current().watch_sequences(*this);
}

void Behaviour::stop_all_sequences() { sequences_.clear(); }

}  // namespace furrow
