#pragma once
// Toggles the "Blend" parameter of an animation between half and full.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;

enum class RotationAxis : int { Xaxis = 0, Yaxix = 1, Zaxis = 2 };

class RotaionController : public Behaviour {
    FURROW_TYPE(RotaionController)

public:
    Ref<GameObject> rotaingOject;
    RotationAxis roaxis = RotationAxis::Xaxis;
    Ref<Animator> anim;  // receives the float "Blend"
    bool isRotating = false;
    bool isAnimating = true;  // which half of the toggle comes next
    float rotaionSpeed = 0.0f;

    void AnimationHandling();
    /// Flips the toggle's next half and logs `isRotating`; nothing is turned.
    void Rotate();

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<RotaionController>& m);
};

}  // namespace furrow
