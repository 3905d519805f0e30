/*
 * Handles the player's arrival in one trigger call, then finishes in a timed sequence. The trigger
 * switches the views, poses and freezes the driven vehicle, and calls freedom, which starts the
 * sequence that releases the body and reports success. Both halves find the vehicle through the
 * stored index rather than passing it along.
 */
#include "episodes/tractor_location.hpp"

#include "core/preference_keys.hpp"
#include "episodes/episode_flow.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Height and rotation are left out of the mask, so only movement along X and Z is blocked.
constexpr int kHoldInPlace = freeze_position_x_bit | freeze_position_z_bit;  // 10
constexpr double kHoldSeconds = 1.0;

RigidBody& body_of(Transform& vehicle) {
    RigidBody* body = vehicle.game_object().get_component<RigidBody>();
    if (!body) throw MissingObjectError("'" + vehicle.game_object().name() + "' has no RigidBody");
    return *body;
}

}  // namespace

// Looked up afresh on each call: the stored index must name a child of _Limos and stay the same
// during the hold, or the body released would not be the one frozen.
Transform& TRACTOR_LOCATION::vehicle() const { return *_Limos->transform().child(prefs().get_int(kAuto, 0)); }

void TRACTOR_LOCATION::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    prefs().set_float(kRace, 0.0f);
    isCheck = true;
    cam->set_active(true);
    Map->set_active(false);
    Transform& parked = vehicle();
    parked.set_position(Location->transform().position());
    parked.set_rotation(Location->transform().rotation());
    body_of(parked).set_constraints(kHoldInPlace);
    // The arrival fires once.
    if (BoxCollider* box = game_object().get_component<BoxCollider>()) box->set_enabled(false);
    // Relies on the hierarchy: this object needs a parent whose second child is the one to show.
    transform().parent()->child(1)->game_object().set_active(true);
    freedom();
}

void TRACTOR_LOCATION::freedom() { start_sequence(release_and_hand_off()); }

Sequence TRACTOR_LOCATION::release_and_hand_off() {
    co_await seconds(kHoldSeconds);
    // This clears every constraint on the body, including those it had before arriving.
    body_of(vehicle()).set_constraints(freeze_none);
    if (auto load = hand_off_outcome(kMissionCompleted, Earning)) co_await wait_load(load);
}

void TRACTOR_LOCATION::fields(FieldVisitor& v) {
    v("Car", Car);
    v("Control", Control);
    v("Brake", Brake);
    v("steering", steering);
    v("Hud", Hud);
    v("toolbtn", toolbtn);
    v("Map", Map);
    v("Location", Location);
    v("_Limos", _Limos);
    v("isCheck", isCheck);
    v("cam", cam);
    v("Earning", Earning);
}

void TRACTOR_LOCATION::methods(MethodTable<TRACTOR_LOCATION>& m) { m.add("freedom", &TRACTOR_LOCATION::freedom); }

}  // namespace furrow
