#pragma once
// The second hitch variant: the tool carries its own animation controller, a progress slider
// shows while a tool is hitched, work areas bring up the animation toggle, and driving into
// water loses the level.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;
class Button;
class Slider;

class FarmingToolControleOther : public Behaviour {
    FURROW_TYPE(FarmingToolControleOther)

public:
    Ref<Button> connectbtn;    // shown while a tool is inside the hitch trigger
    Ref<Button> Unconnectbtn;  // only ever hidden here
    Ref<Button> animation;     // the working-animation toggle
    Ref<Animator> anim;
    Ref<Slider> SliderBar;  // shown while a tool is hitched
    Ref<Animator> anima;    // the hitched tool's own controller, taken at connect
    bool isAnimating = true;  // which half of the toggle comes next
    bool isConnect = true;
    Ref<GameObject> temp;  // the tool last met in the hitch trigger, entering or leaving

    void ConnectingManager();
    void UnConnectingManager();
    void AnimationHandling();

    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<FarmingToolControleOther>& m);
};

}  // namespace furrow
