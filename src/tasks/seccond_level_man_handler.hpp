#pragma once
// Sowing on foot: while the farmer is on a field volume tagged "field", the sowing farmer model
// stands in for the walking one, and progress rises while the joystick is pushed (whether or not
// the farmer actually moves). This behaviour must sit where it keeps its contacts while either
// model is shown.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Sliderfilling;

class SeccondLevelManHandler : public Behaviour {
    FURROW_TYPE(SeccondLevelManHandler)

public:
    Ref<GameObject> MainPlayer;      // the walking farmer
    Ref<GameObject> BeejWalaPlayer;  // the sowing farmer
    Ref<furrow::Sliderfilling> sliderValue;

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
