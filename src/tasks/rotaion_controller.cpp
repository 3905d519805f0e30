/*
 * Alternates an animation's blend value between two levels, with isAnimating as the state that
 * picks the branch.
 */
#include "tasks/rotaion_controller.hpp"

#include "platform/effects/animator.hpp"
#include "platform/log.hpp"

namespace furrow {

void RotaionController::AnimationHandling() {
    if (isAnimating) {
        log_info("tru");
        isAnimating = false;
        anim->set_float("Blend", 0.5f);
    } else {
        log_info("false");
        isAnimating = true;
        anim->set_float("Blend", 1.0f);
    }
}

void RotaionController::Rotate() {
    // Blend itself is untouched: after a call that set 0.5, Rotate makes the next
    // AnimationHandling set 0.5 again.
    isAnimating = !isAnimating;
    log_info(isRotating ? "True" : "False");
}

void RotaionController::fields(FieldVisitor& v) {
    v("rotaingOject", rotaingOject);
    // The visitor gets a plain int; the copy back carries a value it may have written into the
    // enum.
    int axis = static_cast<int>(roaxis);
    v("roaxis", axis);
    roaxis = static_cast<RotationAxis>(axis);
    v("anim", anim);
    v("isRotating", isRotating);
    v("isAnimating", isAnimating);
    v("rotaionSpeed", rotaionSpeed);
}

void RotaionController::methods(MethodTable<RotaionController>& m) {
    m.add("AnimationHandling", &RotaionController::AnimationHandling);
    m.add("Rotate", &RotaionController::Rotate);
}

}  // namespace furrow
