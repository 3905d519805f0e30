/*
 * Passes a collider's enabling, disabling, destruction and shape changes on to the current Bullet
 * world, doing nothing when there is none, and finds the rigid body it belongs to.
 */
#include "platform/physics/collider.hpp"

#include "platform/physics/bullet_world.hpp"

namespace furrow {

using physics_detail::current_bullet_world;

Collider::~Collider() {
    if (!state_) return;
    if (auto* bw = current_bullet_world()) bw->remove_collider(*this, false);
}

void Collider::on_enable() {
    if (auto* bw = current_bullet_world()) bw->add_collider(*this);
}

void Collider::on_disable() {
    if (auto* bw = current_bullet_world()) bw->remove_collider(*this, true);
}

void Collider::shape_changed() {
    if (auto* bw = current_bullet_world()) bw->collider_changed(*this);
}

RigidBody* Collider::attached_rigid_body() const {
    if (!state_) return nullptr;
    if (state_->built_once) return state_->body ? state_->body->rigid_body : nullptr;
    // Not placed yet (it was enabled since the last step): where it will go.
    if (shape().kind == ColliderShape::Kind::height_field && !is_trigger) return nullptr;
    // The nearest body wins, starting at the collider's own object; one outside the physics world
    // is passed over for one further up.
    for (Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->game_object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->in_physics_world()) return rb;
    return nullptr;
}

void Collider::fields(FieldVisitor& v) {
    v("is_trigger", is_trigger);
    v("friction", friction);
    v("bounciness", bounciness);
}

}  // namespace furrow
