#pragma once
// A harvesting machine's action button and cutter animation, each toggled by a press.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;
class Button;
class Slider;

class MachineAnimationHandler : public Behaviour {
    FURROW_TYPE(MachineAnimationHandler)

public:
    Ref<Button> JointButton;
    Ref<Button> AnimationButton;  // shown while the machine is not joined
    Ref<GameObject> OtherGameObject;
    std::string OnJointimg;
    std::string OffJointimg;
    Ref<Slider> Healthbar;
    Ref<Animator> anim;  // receives "cutterOn"
    bool isJoint = true;
    bool isAnimate = true;  // the next press turns the cutter on

    void JointUnjointbtn();
    void Animaterbtnclick();

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MachineAnimationHandler>& m);
};

}  // namespace furrow
