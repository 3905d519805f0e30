/*
 * Gathers the component classes of both vehicle packages in one function, which adds each of them
 * to the shared type registry.
 */
#include "platform/vehicles/vehicle_package_types.hpp"

#include "platform/type_registry.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/vehicles/vehicle_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"
#include "platform/vehicles/vehicle_menu.hpp"
#include "platform/vehicles/vehicle_standard_input.hpp"
#include "platform/vehicles/vehicle_touch_input.hpp"
#include "platform/vehicles/wheel_collider.hpp"

namespace furrow {

// Call this before loading anything that names these types. A new component of either package
// needs its own line here and its header above.
void register_vehicle_package_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<WheelCollider>();
    r.add<VehicleController>();
    r.add<VehicleStandardInput>();
    r.add<VehicleFollowCamera>();
    r.add<VehicleBody>();
    r.add<VehicleTouchInput>();
    r.add<OrbitCamera>();
    r.add<VehicleMenu>();
}

}  // namespace furrow
