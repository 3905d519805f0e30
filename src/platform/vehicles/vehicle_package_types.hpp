#pragma once
// Registers the two vehicle physics packages' components by name (WheelCollider,
// VehicleController, VehicleStandardInput, VehicleFollowCamera; VehicleBody, VehicleTouchInput,
// OrbitCamera, VehicleMenu), for scene files and scripts.

namespace furrow {

void register_vehicle_package_types();

}  // namespace furrow
