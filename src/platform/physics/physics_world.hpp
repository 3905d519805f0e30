#pragma once
// The physics world of a World: Bullet behind a small interface. The World steps it once per
// physics step (0.02 s of scaled time); each step takes over what game code changed (new and
// removed colliders and bodies, poses set on transforms, changed settings), runs one Bullet
// step, writes the bodies' poses to their transforms, then hands out trigger and collision
// reports. Reports are collected during the step and dispatched after it, to the behaviours on
// both colliders' objects and, for a collider that is part of a rigid body on another object,
// to the behaviours on the body's object too. Every behaviour of those objects receives them,
// enabled or not (so one can enable itself in response); physics parts themselves do not.
//
// Pairs are per collider: enter once, stay once per step while in touch (a sleeping body stays
// in touch), leave once. A collider switched off, or whose object is deactivated or destroyed,
// leaves its pairs at once, with reports; a scene that unloads takes its contacts with it
// silently.
//
// Layers: an object's layer (0..31; others count as 0) decides what its colliders meet through
// a 32 × 32 matrix, all pairs colliding by default; each collider of a compound body keeps its
// own object's layer.
//
// Queries see colliders and bodies where the last step left them; ones added since then are
// seen where they stand now, moves made since then only after the next step.

#include <cstdint>
#include <memory>

#include "platform/math.hpp"
#include "platform/world.hpp"

namespace furrow {

class Collider;
class RigidBody;

namespace physics_detail {
class BulletWorld;
}

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

/// Whether a query sees trigger colliders.
enum class QueryTriggers { use_global, ignore, collide };

struct RaycastHit {
    Collider* collider = nullptr;
    /// The rigid body the collider is part of, or null.
    RigidBody* rigid_body = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld final : public PhysicsSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void step(float seconds) override;
    void forget(GameObject& object) override;
    void scene_unloading(Scene& scene) override;

    Vec3 gravity() const;
    void set_gravity(const Vec3& g);

    /// Colliders on layers a and b pass through each other (or collide again).
    void ignore_layer_collision(int a, int b, bool ignore = true);
    bool layer_collision_ignored(int a, int b) const;

    /// The first collider along the ray within max_distance whose object's layer is in
    /// layer_mask. A ray that starts inside a collider does not hit that collider.
    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
                 RaycastHit& hit, QueryTriggers triggers = QueryTriggers::use_global) const;
    /// The same, passing through the colliders of `ignore` (a vehicle casting from its own body).
    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
                 RaycastHit& hit, QueryTriggers triggers, const RigidBody* ignore) const;
    /// Whether queries with QueryTriggers::use_global see triggers (they do by default).
    bool queries_hit_triggers() const { return queries_hit_triggers_; }
    void set_queries_hit_triggers(bool hit) { queries_hit_triggers_ = hit; }

    /// The Bullet side, for code inside src/platform/physics/ (physics/bullet_world.hpp).
    physics_detail::BulletWorld& bullet() const { return *impl_; }

private:
    std::unique_ptr<physics_detail::BulletWorld> impl_;
    bool queries_hit_triggers_ = true;
};

/// The current World's physics world, or null when the World has none of this kind.
PhysicsWorld* physics_world();

/// Ray cast in the current World's physics world; false when there is none.
bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
             RaycastHit& hit, QueryTriggers triggers = QueryTriggers::use_global);

}  // namespace furrow
