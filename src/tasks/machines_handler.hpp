#pragma once
// A machine's trigger: its joint button shows while a vehicle tagged "CAR" is near.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Button;
class Slider;

class MachinesHandler : public Behaviour {
    FURROW_TYPE(MachinesHandler)

public:
    bool isAnimating = true;
    Ref<Button> JointButton;  // shown while a "CAR" is inside
    Ref<Slider> Healthbar;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
