/*
 * Lets go of the on-screen controls when the component is disabled, and publishes its values and
 * setters by name so the scene can wire buttons to them; a new control needs an entry in both
 * lists.
 */
#include "platform/vehicles/vehicle_touch_input.hpp"

namespace furrow {

void VehicleTouchInput::on_disable() {
    accelerate = brake = steer = handbrake = 0.0f;
    boost = false;
}

void VehicleTouchInput::fields(FieldVisitor& v) {
    v("accelerate", accelerate);
    v("brake", brake);
    v("steer", steer);
    v("handbrake", handbrake);
    v("boost", boost);
}

void VehicleTouchInput::methods(MethodTable<VehicleTouchInput>& m) {
    m.add("set_accelerate", &VehicleTouchInput::set_accelerate);
    m.add("set_brake", &VehicleTouchInput::set_brake);
    m.add("set_steer", &VehicleTouchInput::set_steer);
    m.add("set_handbrake", &VehicleTouchInput::set_handbrake);
    m.add("set_boost", &VehicleTouchInput::set_boost);
}

}  // namespace furrow
