#pragma once
// The vehicle's hitch trigger: shows the connect button while a tool is inside, hitches the tool
// last met onto "toolchild", releases it under gravity, toggles its working animation, and
// points the minimap guidance at the destination while a tool is hitched.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;
class Button;

class FarmingToolControle : public Behaviour {
    FURROW_TYPE(FarmingToolControle)

public:
    Ref<Button> connectbtn;    // shown while a tool is inside the hitch trigger
    Ref<Button> Unconnectbtn;  // only ever hidden here
    Ref<GameObject> PariclarJointpointTH;
    Ref<GameObject> PariclarJointpointCutert;
    Ref<Button> animation;     // the working-animation toggle
    Ref<Animator> anim;        // receives "cutterOn"
    Ref<Animator> cutterAnim;  // receives "rotate"
    Ref<GameObject> rotaingOject;
    bool isAnimating = true;  // which half of the toggle comes next
    bool isConnect = true;
    Ref<GameObject> temp;  // the tool last met in the hitch trigger, entering or leaving

    void ConnectingManager();
    void UnConnectingManager();
    void AnimationHandling();

    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<FarmingToolControle>& m);
};

}  // namespace furrow
