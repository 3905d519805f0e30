#pragma once
// Colliders: the shapes of the physics world. A collider on an object with a rigid body, or on
// one of its descendants, is part of that body (all of them form one compound body); a collider
// with no rigid body above it is static. A trigger collider reports who is inside it instead of
// pushing back.
//
// Settings are plain fields. Changes to them (by code, a scene file or a script) take effect at
// the next physics step; the world notices them by comparing with what it built. The object's
// scale is read when the shape is built and whenever those settings change.

#include <vector>

#include "platform/math.hpp"
#include "platform/physics/physics_component.hpp"

namespace furrow {

class RigidBody;

namespace physics_detail {
struct ColliderState;
class BulletWorld;
}  // namespace physics_detail

/// A collider's geometry in its object's own space, before the object's scale.
struct ColliderShape {
    enum class Kind { box, sphere, capsule, height_field };
    Kind kind = Kind::box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};       // box: full edge lengths
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: end to end, caps included
    int direction = 1;     // capsule: axis 0 = x, 1 = y, 2 = z
    Vec2 extent{1.0f};     // height field: size along x and z
    int columns = 2;       // height field: samples along x
    int rows = 2;          // height field: samples along z
    const std::vector<float>* heights = nullptr;  // height field: rows × columns, or empty (flat)

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public PhysicsComponent {
public:
    static const char* static_type_name() { return "Collider"; }
    ~Collider() override;

    bool is_trigger = false;
    /// The surface: friction 0..1 and bounciness 0..1; a touching pair uses the mean of both.
    float friction = 0.6f;
    float bounciness = 0.0f;

    /// The geometry as its fields describe it.
    virtual ColliderShape shape() const = 0;
    /// The rigid body this collider is part of in the physics world, or null for a static one
    /// (also while it is not in the physics world).
    RigidBody* attached_rigid_body() const;
    /// In the physics world: enabled on an active object.
    bool in_physics_world() const { return state_ != nullptr; }
    /// Rebuilds the shape at the next step even though no setting seems changed (after editing
    /// a height field's samples in place).
    void shape_changed();

    void on_enable() override;
    void on_disable() override;
    /// is_trigger, friction, bounciness; each shape adds its own after these.
    void fields(FieldVisitor& v) override;

protected:
    Collider() = default;

private:
    friend class physics_detail::BulletWorld;
    physics_detail::ColliderState* state_ = nullptr;
};

}  // namespace furrow
