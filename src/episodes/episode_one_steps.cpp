/*
 * Steps of the first episode, linked by a flag in Global. When distanceCheck finds its object near
 * the point "1", it shows the tool button and holds the driven vehicle still. Holding that button
 * makes toolcontrol roll the tool; once it is down, the flag stops the distance check, the button
 * goes and the vehicle is freed. Separately, tractorPos tells "Canvas" when a person enters its
 * trigger.
 */
#include "episodes/episode_one_steps.hpp"

#include <glm/geometric.hpp>

#include "core/global.hpp"
#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace furrow {
namespace {

constexpr float kToolStopDistance = 40.0f;
// A roll from 0 to past 358 takes about 1,790 frames with the button held.
constexpr float kRollStep = 0.2f;      // degrees a frame, whatever the frame time
constexpr float kRollLimit = 359.0f;   // no lowering at or above this
constexpr float kRollDown = 358.0f;    // above this the tool counts as down
constexpr float kToolPitch = 359.8f;
constexpr float kToolYaw = 231.64f;

/// The rigid body of the driven vehicle: child "Auto" of "Limos".
RigidBody& driven_body() {
    // The stored index counts the children of "Limos" from 0, so their order has to match the
    // garage's numbering.
    Transform& vehicle = *required_object("Limos").transform().child(prefs().get_int(kAuto, 0));
    RigidBody* body = vehicle.game_object().get_component<RigidBody>();
    if (!body) throw MissingObjectError("'" + vehicle.game_object().name() + "' has no RigidBody");
    return *body;
}

}  // namespace

// ---- tractorPos --------------------------------------------------------------------------------

void tractorPos::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("Person")) required_object("Canvas").send_message("enableTractor");
}

// ---- distanceCheck -----------------------------------------------------------------------------

void distanceCheck::on_frame() {
    if (prefs().get_int(kCurrentEpisode, 0) != 1) return;
    GameObject* first_point = world().find("1");
    if (!first_point) return;
    if (glm::distance(first_point->transform().position(), transform().position()) >= kToolStopDistance) return;
    // Without this test the vehicle would be frozen again on the frame after toolcontrol frees it,
    // as it is still within range.
    if (Global::Instance().isStopCheckingDistance) return;
    log_info("distance");
    toolbtn->set_active(true);
    // A kinematic body ignores forces, so the pedal cannot push the vehicle on while the tool is
    // raised.
    driven_body().is_kinematic = true;
}

void distanceCheck::fields(FieldVisitor& v) { v("toolbtn", toolbtn); }

// ---- toolcontrol -------------------------------------------------------------------------------

void toolcontrol::on_frame() {
    // Runs only while the button is held and the tool has not yet come down; isonce makes the
    // finish below happen once.
    if (!isbtnup || isonce || tool->transform().euler_angles().z >= kRollLimit) return;
    temp += kRollStep;
    tool->transform().set_euler_angles({kToolPitch, kToolYaw, temp});
    if (tool->transform().euler_angles().z <= kRollDown) return;
    log_info("inside stop checking distance");
    Global::Instance().isStopCheckingDistance = true;
    btn->set_active(false);
    isonce = true;
    driven_body().is_kinematic = false;
}

// Despite its name, isbtnup is true while the button is held down.
void toolcontrol::toolbtnPresseddownstate() { isbtnup = true; }

// Releasing only pauses the roll: temp keeps its angle, and the next press continues from there.
void toolcontrol::toolbtnPressedupstate() { isbtnup = false; }

void toolcontrol::fields(FieldVisitor& v) {
    v("isbtnup", isbtnup);
    v("tool", tool);
    v("btn", btn);
    v("temp", temp);
    v("isonce", isonce);
}

void toolcontrol::methods(MethodTable<toolcontrol>& m) {
    m.add("toolbtnPresseddownstate", &toolcontrol::toolbtnPresseddownstate);
    m.add("toolbtnPressedupstate", &toolcontrol::toolbtnPressedupstate);
}

}  // namespace furrow
