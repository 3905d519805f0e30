/*
 * Adds both on-screen controls to the shared TypeRegistry, which must happen before either is
 * looked up by name.
 */
#include "platform/input_packages/input_package_types.hpp"

#include "platform/input_packages/steering_wheel.hpp"
#include "platform/input_packages/virtual_joystick.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_input_package_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<VirtualJoystick>();
    r.add<SteeringWheel>();
}

}  // namespace furrow
