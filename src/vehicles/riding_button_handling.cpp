/*
 * Moves control between a walking farmer and a machine in two stages. Each button handler first
 * drops whatever the last hand-over still had pending, then does its immediate switches, schedules
 * a delayed second stage by name and starts a timed camera sequence. The delayed stage and the
 * sequence run on separate timers, so neither waits for the other. Machine and camera logic is
 * switched through one shared filter, which leaves bodies, colliders and renderers alone.
 */
#include "vehicles/riding_button_handling.hpp"

#include <algorithm>
#include <string_view>

#include "core/preference_keys.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/log.hpp"
#include "platform/physics/physics_component.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kSmoke = "smoke";          // the machine's exhaust
constexpr std::string_view kSeatAnchor = "FarmerChild";  // where the farmer sits while riding
constexpr std::string_view kRidingParameter = "riding";

// The parts of an object that "its behaviours" means: game logic, vehicle physics and input,
// sound and animation. Bodies, colliders, renderers and particle systems are the machine's
// substance, not its controls; switching them off would drop the machine through the ground,
// make it vanish or kill its smoke.
bool is_control(const Component& c) {
    // Only a Behaviour can pass this test, which the unchecked cast in behaviours_of relies on.
    return dynamic_cast<const Behaviour*>(&c) && !is_physics_part(c) && !dynamic_cast<const MeshRenderer*>(&c) &&
           !dynamic_cast<const ParticleSystem*>(&c);
}

// Behaviours collected first: an enable callback may add components to the object.
std::vector<Ref<Behaviour>> behaviours_of(const GameObject& object, bool (*keep)(const Component&)) {
    // Any filter passed as keep must accept nothing but Behaviour objects, since the static_cast
    // does not check the type.
    std::vector<Ref<Behaviour>> out;
    for (const auto& c : object.components())
        if (keep(*c)) out.emplace_back(static_cast<Behaviour*>(c.get()));
    return out;
}

// Throws instead of returning null, so callers can use the result directly; the steps after the
// call are then not run.
RigidBody& body_of(GameObject& object) {
    RigidBody* body = object.get_component<RigidBody>();
    if (!body) throw MissingObjectError("'" + object.name() + "' has no RigidBody");
    return *body;
}

}  // namespace

void RidingButtonHandling::on_first_frame() { LevelNO = prefs().get_int(kLevelNo, 0); }

// ---- getting in --------------------------------------------------------------------------------

void RidingButtonHandling::MachineEnabvlingComponent(GameObject* currentBtn) {
    // Has to come before the invoke and the sequence below, which it would otherwise cancel too.
    // Example with InvokeTime 1: after getting out at 0 s and in again at 0.5 s, the farmer's
    // return due at 1 s is dropped and cannot put him on foot while riding.
    cancel_pending_hand_over();
    invoke("Enabling", InvokeTimeforMachine);
    if (currentBtn) currentBtn->set_active(false);
    // Physics acts on the machine from here on, while its driving behaviours stay off until
    // Enabling runs.
    body_of(*Machine).is_kinematic = false;
    set_smoke(true);
    RidingPointGameobject->set_active(false);
    PlayerDisabvlingComponent();
    start_sequence(CameraWaitOn());
    SliderBar->set_active(true);
}

void RidingButtonHandling::PlayerDisabvlingComponent() {
    UnRidingbutton->game_object().set_active(false);
    Ridingbutton->game_object().set_active(false);
    DriverPerson->set_active(true);
    DriverAnim->set_bool(kRidingParameter, true);
    if (GameObject* seat = world().find(kSeatAnchor)) {
        Transform& farmer = ThirdPerson->transform();
        farmer.set_parent(&seat->transform());
        // The farmer takes the seat's pose and, as its child, moves along with it while hidden.
        // That is why getting out only needs to detach him to have him at the right place.
        farmer.set_position_and_rotation(seat->transform().position(), seat->transform().rotation());
    } else {
        // Without a seat the farmer waits, hidden, where he stands.
        log_warning("RidingButtonHandling: no active object named 'FarmerChild'; the farmer stays where he is");
    }
    ThirdPerson->set_active(false);
    ThirdpersonCamera->set_active(false);
    MachineCamera->set_active(true);
}

Sequence RidingButtonHandling::CameraWaitOn() {
    CameraTrauck->set_active(true);
    // If a new hand-over stops the sequence during this wait, the lines below never run and the
    // cut-away camera stays on. The replacing sequence uses the same camera and switches it off at
    // its own end.
    co_await seconds(CameraWaitTime);
    CameraTrauck->set_active(false);
    // With the default times the machine can be driven after 1 s, but the follow camera starts
    // only after 2 s.
    switch_follow_camera(true);
}

// Getting out undoes these two switches at once, without a delay.
void RidingButtonHandling::Enabling() {
    switch_machine_behaviours(true);
    swap_objects(true);
}

// ---- getting out -------------------------------------------------------------------------------

void RidingButtonHandling::MachineDisabvlingComponent() {
    // Drops an Enabling that is still due: getting in at 0 s and out at 0.4 s would otherwise
    // switch the parked machine's behaviours on at 1 s.
    cancel_pending_hand_over();
    switch_machine_behaviours(false);
    swap_objects(false);
    set_smoke(false);
    RidingPointGameobject->set_active(true);
    // A kinematic body is not moved by forces or gravity, so the machine stays where it was left,
    // even on a slope.
    body_of(*Machine).is_kinematic = true;
    PlayerEnabvlingComponent();
    start_sequence(CameraWaitOff());
    SliderBar->set_active(false);
}

void RidingButtonHandling::PlayerEnabvlingComponent() {
    // The get-in button is back before the farmer is, so it can be pressed during the delay; the
    // cancel at the start of getting in covers that case.
    Ridingbutton->game_object().set_active(true);
    UnRidingbutton->game_object().set_active(false);
    DriverAnim->set_bool(kRidingParameter, false);
    // Keeps its world pose: the farmer reappears where the seat is now, beside the parked machine.
    ThirdPerson->transform().set_parent(nullptr);
    // Until this fires the seated driver and the machine camera stay on and the farmer stays
    // hidden.
    invoke("thirdPerson", InvokeTime);
}

Sequence RidingButtonHandling::CameraWaitOff() {
    // The follow logic stops before the wait, unlike at get-in, where it starts after it.
    switch_follow_camera(false);
    CameraTrauck->set_active(true);
    co_await seconds(CameraWaitTime);
    CameraTrauck->set_active(false);
}

void RidingButtonHandling::thirdPerson() {
    MachineCamera->set_active(false);
    ThirdPerson->set_active(true);
    ThirdpersonCamera->set_active(true);
    // The seated driver goes in the same call that shows the farmer, so the two models trade
    // places without a gap.
    DriverPerson->set_active(false);
}

// ---- helpers -----------------------------------------------------------------------------------

void RidingButtonHandling::switch_machine_behaviours(bool on) {
    // Looks only at components on the Machine object itself, not on its children. Each reference
    // is tested again at its turn, because an earlier enable callback may have removed that
    // behaviour.
    for (const Ref<Behaviour>& b : behaviours_of(*Machine, is_control))
        if (Behaviour* behaviour = b.get()) behaviour->set_enabled(on);
}

void RidingButtonHandling::switch_follow_camera(bool on) {
    // The follow camera is the logic beside the Camera, not the Camera itself.
    auto follow_part = [](const Component& c) { return is_control(c) && !dynamic_cast<const Camera*>(&c); };
    for (const Ref<Behaviour>& b : behaviours_of(*CameraTruckFollow, follow_part))
        if (Behaviour* behaviour = b.get()) behaviour->set_enabled(on);
}

void RidingButtonHandling::set_smoke(bool on) {
    GameObject* smoke = world().find(kSmoke);
    ParticleSystem* exhaust = smoke ? smoke->get_component<ParticleSystem>() : nullptr;
    // A missing exhaust only costs a warning; the rest of the hand-over goes on.
    if (!exhaust) {
        log_warning("RidingButtonHandling: no exhaust on an active object named 'smoke'");
        return;
    }
    // Only emission is switched, so smoke already in the air can fade out. The object has to stay
    // active, as the lookup by name finds active objects only.
    exhaust->set_emission_enabled(on);
}

void RidingButtonHandling::swap_objects(bool riding) {
    // Pairs by index; when the two lists differ in length, the extra entries of the longer one
    // are switched all the same.
    std::size_t n = std::max(ShowableObject.size(), HideableObject.size());
    // With three showable objects and one hideable, index 0 switches both lists, and 1 and 2
    // switch only the showable one. Two empty lists do nothing.
    for (std::size_t i = 0; i < n; ++i) {
        if (i < ShowableObject.size()) ShowableObject[i]->set_active(riding);
        if (i < HideableObject.size()) HideableObject[i]->set_active(!riding);
    }
}

// Clears the steps of both directions, so either button can interrupt either hand-over. The names
// must match those given to invoke.
void RidingButtonHandling::cancel_pending_hand_over() {
    cancel_invoke("Enabling");
    cancel_invoke("thirdPerson");
    stop_all_sequences();
}

void RidingButtonHandling::fields(FieldVisitor& v) {
    v("Ridingbutton", Ridingbutton);
    v("UnRidingbutton", UnRidingbutton);
    v("HideableObject", HideableObject);
    v("ShowableObject", ShowableObject);
    v("RotatingObjects", RotatingObjects);
    v("RidingPointGameobject", RidingPointGameobject);
    v("DriverPerson", DriverPerson);
    v("DriverAnim", DriverAnim);
    v("ThirdPerson", ThirdPerson);
    v("Machine", Machine);
    v("MachineCamera", MachineCamera);
    v("ThirdpersonCamera", ThirdpersonCamera);
    v("HideAbleMachineButton", HideAbleMachineButton);
    v("SliderBar", SliderBar);
    v("CameraTrauck", CameraTrauck);
    v("CameraTruckFollow", CameraTruckFollow);
    v("CameraWaitTime", CameraWaitTime);
    v("ps", ps);
    v("InvokeTime", InvokeTime);
    v("InvokeTimeforMachine", InvokeTimeforMachine);
    v("LevelNO", LevelNO);
}

// "Enabling" and "thirdPerson" are also the names used for the delayed calls, so a renamed entry
// has to be changed there as well.
void RidingButtonHandling::methods(MethodTable<RidingButtonHandling>& m) {
    m.add("MachineEnabvlingComponent", &RidingButtonHandling::MachineEnabvlingComponent);
    m.add("MachineDisabvlingComponent", &RidingButtonHandling::MachineDisabvlingComponent);
    m.add("Enabling", &RidingButtonHandling::Enabling);
    m.add("thirdPerson", &RidingButtonHandling::thirdPerson);
    m.add("PlayerDisabvlingComponent", &RidingButtonHandling::PlayerDisabvlingComponent);
    m.add("PlayerEnabvlingComponent", &RidingButtonHandling::PlayerEnabvlingComponent);
}

}  // namespace furrow
