#pragma once
// What a collision report carries to a behaviour (Behaviour::on_collision_enter/stay/leave).

#include <vector>

#include "platform/math.hpp"

namespace furrow {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};
    /// Points from the other collider toward this one (up for a box resting on the ground).
    Vec3 normal{0.0f};
    /// Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* this_collider = nullptr;
    Collider* other_collider = nullptr;
};

/// One collider pair in touch, seen from the side that receives it.
struct Collision {
    /// The other collider, its object and the rigid body it belongs to (null for a static one).
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;
    RigidBody* rigid_body = nullptr;
    /// The receiving side's own collider.
    Collider* this_collider = nullptr;
    /// The other body's velocity minus this one's, as they were before the step (so an enter
    /// report carries the speed of the impact).
    Vec3 relative_velocity{0.0f};
    /// Mean contact normal, pointing from the other collider toward this one; zero on a leave.
    Vec3 normal{0.0f};
    /// The touching points of this step; empty on a leave.
    std::vector<ContactPoint> contacts;
};

}  // namespace furrow
