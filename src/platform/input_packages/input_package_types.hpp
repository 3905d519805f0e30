#pragma once
// Registers the on-screen input controls by name (VirtualJoystick, SteeringWheel), for scene
// files and scripts.

namespace furrow {

void register_input_package_types();

}  // namespace furrow
