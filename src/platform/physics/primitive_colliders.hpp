#pragma once
// The solid primitive colliders: box, sphere and capsule, each placed at `center` in its
// object's space and scaled with the object.

#include "platform/physics/collider.hpp"

namespace furrow {

class BoxCollider final : public Collider {
    FURROW_TYPE(BoxCollider)

public:
    Vec3 center{0.0f};
    /// Edge lengths before the object's scale.
    Vec3 size{1.0f};

    ColliderShape shape() const override;
    void fields(FieldVisitor& v) override;
};

class SphereCollider final : public Collider {
    FURROW_TYPE(SphereCollider)

public:
    Vec3 center{0.0f};
    /// Scaled by the largest of the object's three scale factors.
    float radius = 0.5f;

    ColliderShape shape() const override;
    void fields(FieldVisitor& v) override;
};

class CapsuleCollider final : public Collider {
    FURROW_TYPE(CapsuleCollider)

public:
    Vec3 center{0.0f};
    /// Scaled by the larger scale factor across the axis.
    float radius = 0.5f;
    /// End to end along the axis, caps included; never less than twice the radius.
    float height = 2.0f;
    /// The axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    ColliderShape shape() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
