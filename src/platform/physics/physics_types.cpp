/*
 * Adds the rigid body and the four concrete collider classes to the shared type registry; Collider
 * itself, being abstract, is not among them.
 */
#include "platform/physics/physics_types.hpp"

#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_physics_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<RigidBody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<TerrainCollider>();
}

}  // namespace furrow
