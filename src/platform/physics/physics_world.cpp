/*
 * Puts a thin front on the Bullet world: calls go straight through to one owned implementation,
 * with vectors converted and the trigger choice settled on the way. The free functions look up the
 * current World's physics at each call, so their callers hold no pointer to it.
 */
#include "platform/physics/physics_world.hpp"

#include "platform/physics/bullet_world.hpp"

namespace furrow {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::BulletWorld>()) {}

// Defaulted here, where BulletWorld is a complete type, because destroying a std::unique_ptr's
// object needs one.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) { impl_->step(seconds); }

void PhysicsWorld::forget(GameObject& object) { impl_->forget(object); }

void PhysicsWorld::scene_unloading(Scene& scene) { impl_->scene_unloading(scene); }

Vec3 PhysicsWorld::gravity() const { return physics_detail::to_vec(impl_->dynamics().getGravity()); }

void PhysicsWorld::set_gravity(const Vec3& g) { impl_->set_gravity(g); }

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) { impl_->ignore_layer_collision(a, b, ignore); }

bool PhysicsWorld::layer_collision_ignored(int a, int b) const { return impl_->layer_collision_ignored(a, b); }

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
                           RaycastHit& hit, QueryTriggers triggers) const {
    return raycast(origin, direction, max_distance, layer_mask, hit, triggers, nullptr);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
                           RaycastHit& hit, QueryTriggers triggers, const RigidBody* ignore) const {
    // An explicit collide wins over the world's setting, which counts only for use_global: with
    // queries_hit_triggers_ false, collide still gives true and use_global gives false.
    bool hit_triggers = triggers == QueryTriggers::collide || (triggers == QueryTriggers::use_global && queries_hit_triggers_);
    return impl_->raycast(origin, direction, max_distance, layer_mask, hit, hit_triggers, ignore);
}

PhysicsWorld* physics_world() {
    if (!World::exists()) return nullptr;
    // The cast also gives null when the world's physics is absent or of another class.
    return dynamic_cast<PhysicsWorld*>(World::current().physics());
}

bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask, RaycastHit& hit,
             QueryTriggers triggers) {
    PhysicsWorld* pw = physics_world();
    // Without a physics world this returns false and leaves hit as the caller had it.
    return pw && pw->raycast(origin, direction, max_distance, layer_mask, hit, triggers);
}

}  // namespace furrow
