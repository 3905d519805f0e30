#pragma once
// The on-screen pedals, steering buttons, handbrake and camera button: each press and release
// writes one control float, which the driven vehicle's input reads at the next physics step.
// Held controls wire a pointer-down and a pointer-up handler; the last event wins, so releasing
// either pedal zeroes "race" even while the other one is still held.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class ControlSetting : public Behaviour {
    FURROW_TYPE(ControlSetting)

public:
    void Race_D();     // accelerator pressed: "race" = 1
    void Race_U();     // accelerator released: "race" = 0
    void Reverse_D();  // reverse pressed: "race" = -1
    void Reverse_U();  // reverse released: "race" = 0
    void LeftDown();   // steer-left pressed: "move" = -1
    void LeftUp();     // steer-left released: "move" = 0
    void RightDown();  // steer-right pressed: "move" = 1
    void RightUp();    // steer-right released: "move" = 0
    void HB_D();       // handbrake pressed: "brake" = 1
    void HB_U();       // handbrake released: "brake" = 0
    void cam();        // camera button: "cam" = 1

    static void methods(MethodTable<ControlSetting>& m);
};

}  // namespace furrow
