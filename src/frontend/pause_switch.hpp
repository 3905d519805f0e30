#pragma once
// A pause button's switch: Toggle() stops game time and shows its panel (a "Paused" card), and
// the next Toggle() starts time again and hides it.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class PauseSwitch : public Behaviour {
    FURROW_TYPE(PauseSwitch)

public:
    Ref<GameObject> panel;  // shown while paused; may be none
    bool paused = false;

    void Toggle();

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<PauseSwitch>& m);
};

}  // namespace furrow
