// One physics step: what game code changed goes into Bullet, Bullet steps, the poses come back to
// the transforms, and the contact reports go out (contact_reports.cpp).

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/math.hpp"
#include "platform/physics/bullet_world.hpp"
#include "platform/transform.hpp"

namespace furrow::physics_detail {
namespace {

// Whether updateSingleAabb handed the broadphase the object's bounds (it takes a moving object
// with absurd bounds out of the simulation instead).
bool bounds_set(const btCollisionObject& o) { return o.isStaticObject() || o.isActive(); }

}  // namespace

void BulletWorld::step(float seconds) {
    if (seconds <= 0.0f) return;
    sync_before_step();
    world_->stepSimulation(seconds, 0);  // one step of exactly `seconds`: the caller keeps the fixed step
    ++step_count_;
    write_back();
    step_events_.clear();
    collect_contacts(step_events_);
    std::vector<Event> events = std::move(step_events_);
    dispatch(events);
    step_events_ = std::move(events);
}

// Everything game code changed since the last step, in an order where each part sees the
// others settled: placements and shapes first, then the bodies' poses.
void BulletWorld::sync_before_step() {
    apply_pending();
    // The colliders lie all over memory: what the next ones read is fetched while this one syncs.
    std::size_t n = own_colliders_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 4 < n) __builtin_prefetch(own_colliders_[i + 4]);
        if (i + 2 < n) {
            const ColliderState& next = *own_colliders_[i + 2];
            __builtin_prefetch(next.collider);
            __builtin_prefetch(next.owner);
            const char* t = reinterpret_cast<const char*>(next.transform);
            for (std::size_t at = 0; at < sizeof(Transform); at += 64) __builtin_prefetch(t + at);
        }
        sync_own_collider(*own_colliders_[i]);
    }
    for (BodyState* b : body_order_) sync_parts(*b);
    for (ColliderState* s : rehome_later_) rehome(*s);
    rehome_later_.clear();
    for (BodyState* b : body_order_) {
        if (b->shape_dirty) rebuild_body(*b);
        sync_pose(*b);
    }
}

void BulletWorld::sync_parts(BodyState& b) {
    RigidBody& rb = *b.rigid_body;
    btRigidBody& o = *b.object;
    Transform& t = rb.transform();

    // Parts: changed settings rebuild the shape, a part that moved within the body moves its
    // child shape, and one that now belongs elsewhere (re-parented) goes there.
    bool layers_changed = false;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderState* p = b.parts[i];
        Collider& c = *p->collider;
        if (c.is_trigger || c.shape().kind == ColliderShape::Kind::height_field) {
            rehome_later_.push_back(p);
            continue;
        }
        if (collider_settings_changed(*p)) b.shape_dirty = true;
        if (c.game_object().layer() != p->built.layer) layers_changed = true;
        if (&c.game_object() == &rb.game_object()) continue;
        Quat inv = glm::inverse(t.rotation());
        Transform& pt = c.transform();
        Vec3 rel_p = inv * (pt.transform_point(p->built.shape.center) - t.position());
        Quat rel_q = inv * pt.rotation();
        // Rounding moves it a little whenever the body turns: only a real move counts.
        if (glm::length(rel_p - p->pose_position) < 1e-5f && quat_angle(rel_q, p->pose_rotation) < 0.01f) continue;
        if (body_for(*p) != &b) {
            rehome_later_.push_back(p);
            continue;
        }
        p->pose_position = rel_p;
        p->pose_rotation = rel_q;
        // Compound children are in the order of the parts.
        if (b.compound && !b.shape_dirty && static_cast<int>(i) < b.compound->getNumChildShapes())
            b.compound->updateChildTransform(static_cast<int>(i), to_bt(rel_p - b.com, rel_q), true);
        else
            b.shape_dirty = true;
    }

    if (!(read_settings(rb) == b.applied)) apply_settings(b);
    if (!b.shape_dirty && layers_changed) {
        std::uint32_t bits = 0, meets = 0;
        for (ColliderState* p : b.parts) {
            refresh_layers(*p);
            bits |= p->layer_bit;
            meets |= p->own_collides_with;
        }
        b.layer_bits = bits;
        b.collides_with = meets;
        if (b.in_world) {
            remove_from_world(o, true);
            add_to_world(o, true);
        }
    }
}

// The pose: a dynamic body takes over a pose set on its transform (a teleport); a kinematic one
// moves to its transform's pose or to where move_position/move_rotation sent it.
void BulletWorld::sync_pose(BodyState& b) {
    btRigidBody& o = *b.object;
    Transform& t = b.rigid_body->transform();
    if (t.parent() != b.parent) body_order_dirty_ = true;  // re-parented: sorted before the next step
    Vec3 p = t.position();
    Quat q = t.rotation();
    b.was_sleeping = o.getActivationState() == ISLAND_SLEEPING;
    if (b.motion == Motion::dynamic) {
        bool moved = b.has_move_position || b.has_move_rotation;
        if (b.has_move_position) p = b.move_position;
        if (b.has_move_rotation) q = glm::normalize(b.move_rotation);
        b.has_move_position = b.has_move_rotation = false;
        if (moved || p != b.last_position || q != b.last_rotation) {
            btTransform pose = to_bt(p + q * b.com, q);
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            o.activate(true);
            b.was_sleeping = false;
            if (moved) b.write_pose = true;
            if (b.in_world) world_->updateSingleAabb(&o);
        }
    } else {
        if (b.has_move_position) p = b.move_position;
        if (b.has_move_rotation) q = glm::normalize(b.move_rotation);
        b.write_pose = b.has_move_position || b.has_move_rotation;
        b.has_move_position = b.has_move_rotation = false;
        b.kinematic_position = p;
        b.kinematic_rotation = q;
        o.setWorldTransform(to_bt(p + q * b.com, q));
    }
    b.velocity_before = to_vec(o.getLinearVelocity());
}

// A collider whose transform has kept its pose since it was last found in place only has its
// settings and layer looked at.
void BulletWorld::sync_own_collider(ColliderState& s) {
    Transform& t = *s.transform;
    std::uint64_t version = t.pose_version();
    bool in_place = s.object && version == s.placed_version;
    if (in_place ? collider_settings_changed_but_scale(s) : collider_settings_changed(s)) {
        rehome_later_.push_back(&s);
        return;
    }
    if (!s.object) return;
    if (s.owner->layer() != s.built.layer) {
        refresh_layers(s);
        remove_from_world(*s.object, false);
        add_to_world(*s.object, false);
    }
    if (in_place) return;
    Quat q = t.rotation();
    Vec3 p = t.transform_point(s.built.shape.center) + q * s.shape_offset;
    if (p == s.pose_position && q == s.pose_rotation) {
        s.placed_version = version;
        return;
    }
    // It moved: if it was moved into (or out of) a rigid body's hierarchy, it belongs elsewhere now.
    BodyState* body = body_for(s);
    bool belongs_elsewhere =
        s.trigger ? body != s.body : body != nullptr && s.built.shape.kind != ColliderShape::Kind::height_field;
    if (belongs_elsewhere) {
        rehome_later_.push_back(&s);
        return;
    }
    s.pose_position = p;
    s.pose_rotation = q;
    s.placed_version = version;
    s.object->setWorldTransform(to_bt(p, q));
    world_->updateSingleAabb(s.object.get());
    s.bounds_current = bounds_set(*s.object);
}

// Bullet never lets a static object sleep, so each step it works out every static collider's
// bounds again and hands the broadphase the box it already has; a trigger that follows a body
// gets its bounds twice, from the sync and from Bullet. With that box, setAabb changes nothing in
// the trees (the leaf holds it); it only counts the call and moves the entry to the head of this
// step's list, which keeps it out of the set of objects that stopped moving. For a collider of
// ours with an object of its own whose bounds are current (it has not moved or been added since
// they were set), that is done here directly; every other object is updated as Bullet would.
void DynamicsWorld::updateAabbs() {
    auto* tree = static_cast<btDbvtBroadphase*>(getBroadphase());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        Actor* a = actor_of(o);
        auto* s = a && a->kind == Actor::Kind::collider ? static_cast<ColliderState*>(a) : nullptr;
        auto* entry = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        if (!s || !s->bounds_current || entry->stage == btDbvtBroadphase::STAGECOUNT) {
            updateSingleAabb(o);
            if (s) s->bounds_current = bounds_set(*o);
            continue;
        }
        ++tree->m_updates_call;
        btDbvtProxy*& old_list = tree->m_stageRoots[entry->stage];
        if (entry->links[0])
            entry->links[0]->links[1] = entry->links[1];
        else
            old_list = entry->links[1];
        if (entry->links[1]) entry->links[1]->links[0] = entry->links[0];
        btDbvtProxy*& list = tree->m_stageRoots[tree->m_stageCurrent];
        entry->stage = tree->m_stageCurrent;
        entry->links[0] = nullptr;
        entry->links[1] = list;
        if (list) list->links[0] = entry;
        list = entry;
    }
}

Vec3 BulletWorld::object_position(const BodyState& b) {
    const btTransform& w = b.object->getWorldTransform();
    return to_vec(w.getOrigin()) - to_quat(w.getRotation()) * b.com;
}

Quat BulletWorld::object_rotation(const BodyState& b) { return to_quat(b.object->getWorldTransform().getRotation()); }

Vec3 BulletWorld::freeze_mask(const RigidBody& rb, bool rotation) {
    if (rotation)
        return {rb.freeze_rotation_x ? 0.0f : 1.0f, rb.freeze_rotation_y ? 0.0f : 1.0f,
                rb.freeze_rotation_z ? 0.0f : 1.0f};
    return {rb.freeze_position_x ? 0.0f : 1.0f, rb.freeze_position_y ? 0.0f : 1.0f, rb.freeze_position_z ? 0.0f : 1.0f};
}

// Parents first, so a body below another lands where it was simulated.
void BulletWorld::write_back() {
    for (BodyState* b : body_order_) {
        if (!b->in_world) continue;
        Transform& t = b->rigid_body->transform();
        if (b->motion == Motion::dynamic) {
            if (b->was_sleeping && b->object->getActivationState() == ISLAND_SLEEPING && !b->write_pose) continue;
            t.set_position_and_rotation(object_position(*b), object_rotation(*b));
        } else {
            if (!b->write_pose) {
                b->last_position = b->kinematic_position;
                b->last_rotation = b->kinematic_rotation;
                continue;
            }
            t.set_position_and_rotation(b->kinematic_position, b->kinematic_rotation);
        }
        b->write_pose = false;
        b->last_position = t.position();
        b->last_rotation = t.rotation();
    }
}

}  // namespace furrow::physics_detail
