/*
 * Turns the editable fields of the three solid colliders into a ColliderShape, tagged with its
 * kind, and names the same fields to a visitor after the base class has named its own. The numbers
 * go out as they stand, before the object's scale.
 */
#include "platform/physics/primitive_colliders.hpp"

namespace furrow {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("center", center);
    v("size", size);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("center", center);
    v("radius", radius);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

// A height below twice the radius is passed on unchanged here too.
void CapsuleCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
}

}  // namespace furrow
