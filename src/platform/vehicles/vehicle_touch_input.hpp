#pragma once
// The on-screen input component of the drivetrain vehicle package: the values its own buttons
// and pedals set (wired in the scene to its operations: pressed with 1, released with 0). It
// drives nothing itself; a driver component reads the values and feeds a VehicleBody.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class VehicleTouchInput final : public Behaviour {
    FURROW_TYPE(VehicleTouchInput)

public:
    float accelerate = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    bool boost = false;

    void set_accelerate(float v) { accelerate = v; }
    void set_brake(float v) { brake = v; }
    void set_steer(float v) { steer = v; }
    void set_handbrake(float v) { handbrake = v; }
    /// Non-zero holds the boost button.
    void set_boost(int held) { boost = held != 0; }

    /// Hidden or switched off, the buttons let go.
    void on_disable() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<VehicleTouchInput>& m);
};

}  // namespace furrow
