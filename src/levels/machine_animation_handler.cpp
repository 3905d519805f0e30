/*
 * Two independent toggles, each holding its state in one flag and logging the flag's new value
 * after a press. Nothing here applies the flags at start, so until the first press the button and
 * the animator are as the scene left them.
 */
#include "levels/machine_animation_handler.hpp"

#include "platform/effects/animator.hpp"
#include "platform/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"

namespace furrow {
namespace {

const char* text_of(bool value) { return value ? "True" : "False"; }

}  // namespace

void MachineAnimationHandler::JointUnjointbtn() {
    isJoint = !isJoint;
    AnimationButton->game_object().set_active(!isJoint);
    log_info(text_of(isJoint));
}

void MachineAnimationHandler::Animaterbtnclick() {
    // The flag names the next action, not the current state. It starts true, so the first press
    // sends cutterOn as true and logs "False"; the second press sends false and logs "True".
    if (isAnimate) {
        anim->set_bool("cutterOn", true);
        isAnimate = false;
    } else {
        isAnimate = true;
        anim->set_bool("cutterOn", false);
    }
    log_info(text_of(isAnimate));
}

void MachineAnimationHandler::fields(FieldVisitor& v) {
    v("JointButton", JointButton);
    v("AnimationButton", AnimationButton);
    v("OtherGameObject", OtherGameObject);
    v("OnJointimg", OnJointimg);
    v("OffJointimg", OffJointimg);
    v("Healthbar", Healthbar);
    v("anim", anim);
    v("isJoint", isJoint);
    v("isAnimate", isAnimate);
}

void MachineAnimationHandler::methods(MethodTable<MachineAnimationHandler>& m) {
    m.add("JointUnjointbtn", &MachineAnimationHandler::JointUnjointbtn);
    m.add("Animaterbtnclick", &MachineAnimationHandler::Animaterbtnclick);
}

}  // namespace furrow
