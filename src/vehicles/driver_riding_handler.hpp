#pragma once
// On the walking farmer: standing in a machine's riding point shows that machine's get-in
// button, and stepping out of it hides the button again. The riding point's tag says which
// machine type it belongs to.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Button;

class DriverRidingHandler : public Behaviour {
    FURROW_TYPE(DriverRidingHandler)

public:
    Ref<Button> Ridingbutton;              // get-in of the tractor-type machine
    Ref<Button> UnRidingbutton;            // not used
    Ref<Button> RidingbuttonThreasure;     // get-in of the second machine type
    Ref<Button> UnRidingbuttonThreasure;   // not used
    int LevelNumber = 0;

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;

private:
    void show_button_for(const GameObject& point, bool shown);
};

}  // namespace furrow
