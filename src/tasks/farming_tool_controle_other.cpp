/*
 * Handles a hitch whose trigger also senses water and work areas. Entering a tool stores it in
 * temp; ConnectingManager takes that tool's own Animator into anima, hitches the tool and shows
 * the slider, and UnConnectingManager undoes the parenting, the collider and the slider.
 * AnimationHandling works on anima, so it relies on a connect having filled it, unless the scene
 * has set the field.
 */
#include "tasks/farming_tool_controle_other.hpp"

#include "levels/ui_handler.hpp"
#include "platform/effects/animator.hpp"
#include "platform/log.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "tasks/tool_parts.hpp"

namespace furrow {

// An object matches at most one branch, tested in this order. Water fails the level on first
// contact, without a delay. A work area brings up the toggle, and leaving the area does not hide
// it again; meeting a tool or connecting one does.
void FarmingToolControleOther::on_trigger_enter(Collider& other) {
    const GameObject& object = other.game_object();
    if (object.compare_tag(kToolTag)) {
        connectbtn->game_object().set_active(true);
        temp = &other.game_object();
        animation->game_object().set_active(false);
    } else if (object.compare_tag("Water")) {
        required_component<UIHandler>("Canvas").TimeOver();
    } else if (object.compare_tag("hullField") || object.compare_tag("cropField")) {
        animation->game_object().set_active(true);
    }
}

void FarmingToolControleOther::on_trigger_leave(Collider& other) {
    if (!other.game_object().compare_tag(kToolTag)) return;
    connectbtn->game_object().set_active(false);
    temp = &other.game_object();
    log_info("exit");
}

void FarmingToolControleOther::ConnectingManager() {
    log_info(temp ? temp->name() : "Null");
    GameObject& tool = *temp;
    SliderBar->game_object().set_active(true);
    // Looked up on the tool itself at each connect, so hitching a different tool redirects the
    // toggle to that tool's controller.
    anima = &part_of<Animator>(tool);
    anima->set_bool("cutterOn", true);
    isAnimating = false;
    // The controller stops updating, so the tool keeps the pose it has.
    anima->set_enabled(false);
    part_of<CapsuleCollider>(tool).set_enabled(false);
    hitch(tool);
    Unconnectbtn->game_object().set_active(false);
    animation->game_object().set_active(false);
}

// The connect button is shown directly, without waiting for a new trigger entry, so the tool in
// temp can be hitched again at once.
void FarmingToolControleOther::UnConnectingManager() {
    SliderBar->game_object().set_active(false);
    GameObject& tool = *temp;
    tool.transform().set_parent(nullptr);
    part_of<CapsuleCollider>(tool).set_enabled(true);
    connectbtn->game_object().set_active(true);
}

// isAnimating holds the opposite of the last "cutterOn" value: after a connect it is false, so the
// first call clears the flag and the second sets it.
void FarmingToolControleOther::AnimationHandling() {
    if (isAnimating) {
        log_info("tru");
        isAnimating = false;
        anima->set_bool("cutterOn", true);
    } else {
        log_info("false");
        isAnimating = true;
        anima->set_bool("cutterOn", false);
    }
}

void FarmingToolControleOther::fields(FieldVisitor& v) {
    v("connectbtn", connectbtn);
    v("Unconnectbtn", Unconnectbtn);
    v("animation", animation);
    v("anim", anim);
    v("SliderBar", SliderBar);
    v("anima", anima);
    v("isAnimating", isAnimating);
    v("isConnect", isConnect);
    v("temp", temp);
}

void FarmingToolControleOther::methods(MethodTable<FarmingToolControleOther>& m) {
    m.add("ConnectingManager", &FarmingToolControleOther::ConnectingManager);
    m.add("UnConnectingManager", &FarmingToolControleOther::UnConnectingManager);
    m.add("AnimationHandling", &FarmingToolControleOther::AnimationHandling);
}

}  // namespace furrow
