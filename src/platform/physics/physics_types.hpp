#pragma once
// Registers the physics components by name (RigidBody, BoxCollider, SphereCollider,
// CapsuleCollider, TerrainCollider), for scene files and scripts.

namespace furrow {

void register_physics_types();

}  // namespace furrow
