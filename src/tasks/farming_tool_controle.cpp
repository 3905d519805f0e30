/*
 * Reacts to tools crossing the hitch trigger and to the connect, disconnect and animation actions.
 * The trigger handlers store the tool in temp, and ConnectingManager and UnConnectingManager then
 * work on that stored tool, so a tool has to be met before either is called. The two are near
 * mirror images: each flips the tool's capsule, the joint point objects and the minimap markers.
 * isAnimating links connecting with AnimationHandling, which reads it to choose its next half.
 */
#include "tasks/farming_tool_controle.hpp"

#include <string>

#include "core/scene_lookup.hpp"
#include "platform/effects/animator.hpp"
#include "platform/log.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/button.hpp"
#include "tasks/tool_parts.hpp"

namespace furrow {

void FarmingToolControle::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(kToolTag)) return;
    connectbtn->game_object().set_active(true);
    temp = &other.game_object();
    if (animation) animation->game_object().set_active(false);
}

// temp is set here rather than cleared, so the tool can still be released after its collider has
// left the trigger.
void FarmingToolControle::on_trigger_leave(Collider& other) {
    if (!other.game_object().compare_tag(kToolTag)) return;
    connectbtn->game_object().set_active(false);
    temp = &other.game_object();
}

void FarmingToolControle::ConnectingManager() {
    log_info(temp ? temp->name() : "Null");
    GameObject& tool = *temp;
    part_of<Animator>(tool_body(tool)).set_bool("cutterOn", true);
    // Matches the "cutterOn" just set: false means the next AnimationHandling call takes the else
    // half, clearing "cutterOn" and starting "rotate".
    isAnimating = false;
    part_of<CapsuleCollider>(tool).set_enabled(false);
    hitch(tool);
    PariclarJointpointTH->set_active(false);
    PariclarJointpointCutert->set_active(false);
    Unconnectbtn->game_object().set_active(false);
    animation->game_object().set_active(false);
    required_component<MinimapMarker>("mapmarker").set_active(false);
    tagged_marker("endpoint").set_active(true);
}

// Detaches first, then gives the tool back its collider and gravity so it can drop and be met by
// the trigger again. "cutterOn" and isAnimating keep their values.
void FarmingToolControle::UnConnectingManager() {
    GameObject& tool = *temp;
    tool.transform().set_parent(nullptr);
    part_of<CapsuleCollider>(tool).set_enabled(true);
    part_of<RigidBody>(tool_body(tool)).use_gravity = true;
    Unconnectbtn->game_object().set_active(false);
    connectbtn->game_object().set_active(true);
    animation->game_object().set_active(false);
    PariclarJointpointTH->set_active(true);
    PariclarJointpointCutert->set_active(true);
    required_component<MinimapMarker>("mapmarker").set_active(true);
    tagged_marker("endpoint").set_active(false);
}

// "cutterOn" and "rotate" are kept opposite. From the initial true, the first call sets cutterOn
// and clears rotate, the second does the reverse; after a connect the order is swapped, because
// isAnimating is then false.
void FarmingToolControle::AnimationHandling() {
    if (isAnimating) {
        log_info("tru");
        isAnimating = false;
        cutterAnim->set_bool("rotate", false);
        anim->set_bool("cutterOn", true);
    } else {
        log_info("false");
        isAnimating = true;
        anim->set_bool("cutterOn", false);
        cutterAnim->set_bool("rotate", true);
    }
}

void FarmingToolControle::fields(FieldVisitor& v) {
    v("connectbtn", connectbtn);
    v("Unconnectbtn", Unconnectbtn);
    v("PariclarJointpointTH", PariclarJointpointTH);
    v("PariclarJointpointCutert", PariclarJointpointCutert);
    v("animation", animation);
    v("anim", anim);
    v("cutterAnim", cutterAnim);
    v("rotaingOject", rotaingOject);
    v("isAnimating", isAnimating);
    v("isConnect", isConnect);
    v("temp", temp);
}

void FarmingToolControle::methods(MethodTable<FarmingToolControle>& m) {
    m.add("ConnectingManager", &FarmingToolControle::ConnectingManager);
    m.add("UnConnectingManager", &FarmingToolControle::UnConnectingManager);
    m.add("AnimationHandling", &FarmingToolControle::AnimationHandling);
}

}  // namespace furrow
