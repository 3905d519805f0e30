#pragma once
// The driver of a drivetrain-package machine: every physics step it hands the machine's body
// controller the pedals of the scene's on-screen input component and the steering wheel's
// stored "steer" (unclamped), and feeds device tilt to the yaw and pitch inputs. Without an
// on-screen input component in the scene it does nothing.

#include "platform/behaviour.hpp"

namespace furrow {

class VehicleBody;
class VehicleTouchInput;

class MobileInputGet : public Behaviour {
    FURROW_TYPE(MobileInputGet)

public:
    Ref<VehicleBody> vp;            // the body controller on this object, taken before the first frame
    Ref<VehicleTouchInput> setter;  // the scene's first on-screen input component, likewise
    float steerFactor = 1.0f;       // declared, not used
    float flipFactor = 1.0f;        // scale of the tilt inputs
    float deltaFactor = 10.0f;      // declared, not used
    Vec3 accelerationPrev{0.0f};    // device acceleration of the previous step
    Vec3 accelerationDelta{0.0f};   // and its change; read by nothing

    void on_first_frame() override;
    void on_physics_step() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
