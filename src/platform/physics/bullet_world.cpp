// The Bullet world's structure: colliders and bodies as they come and go, their shapes, settings
// and layers, ray casts, and objects that leave. One step's work is in bullet_step.cpp.

#include "platform/physics/bullet_world.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

namespace furrow::physics_detail {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDefaultGravity = -9.81f;

// Reads our ColliderState back from a Bullet shape. The tag is checked before the cast because a
// foreign shape may keep something else in its user pointer. A body's compound and empty shapes
// carry no tag and give null too, so callers need a fallback.
const ColliderState* shape_state(const btCollisionShape* s) {
    return s && s->getUserIndex() == kFurrowTag ? static_cast<const ColliderState*>(s->getUserPointer()) : nullptr;
}

// Whether two of our objects need their contacts computed at all: not two parts of one body,
// not on layers that ignore each other, and something moves (a static trigger only meets what
// belongs to a rigid body; two solids only meet when one of them is simulated).
bool actors_meet(const Actor& a, const Actor& b) {
    // A body's own Actor has itself as its body, so this also keeps a body apart from the triggers
    // that follow it.
    if (a.body && a.body == b.body) return false;
    // Both sides must allow the other. Bodies carry the union of their parts' layers, so this can
    // pass when just one part qualifies; child_shapes_meet then sorts out the parts.
    if (!(a.collides_with & b.layer_bits) || !(b.collides_with & a.layer_bits)) return false;
    // A trigger needs one side that is not fixed, so a fixed trigger meets a kinematic body. Two
    // solids need a dynamic one, so a kinematic platform against a static wall is dropped.
    if (a.trigger || b.trigger) return a.motion != Motion::fixed || b.motion != Motion::fixed;
    return a.motion == Motion::dynamic || b.motion == Motion::dynamic;
}

class PairFilter final : public btOverlapFilterCallback {
public:
    // Decides for our objects in place of Bullet's group and mask test, which they would pass,
    // being added with group 1 and mask -1. The pair cache asks when two bounds start to overlap,
    // so a change of layer or motion takes effect once the object has been taken out of the world
    // and added again.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Actor* a = actor_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Actor* b = actor_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)  // someone else's object: Bullet's own group and mask test
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return actors_meet(*a, *b);
    }
};

// The parts of a compound body each keep their own object's layer.
bool child_shapes_meet(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderState* sa = shape_state(a);
    const ColliderState* sb = shape_state(b);
    if (!sa || !sb) return true;
    // Say a body has parts on layers 3 and 8 and the floor's layer 5 ignores 3. The pair filter
    // lets the body through because of layer 8, and this test then drops the part on layer 3
    // alone.
    return (sa->own_collides_with & sb->layer_bit) != 0 && (sb->own_collides_with & sa->layer_bit) != 0;
}

btScalar mean_friction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet multiplies the two by default. With the mean, 0.4 against 0.8 gives 0.6 instead of
    // 0.32.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar mean_restitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Compound bodies ask for this: the surface of the part that touches, not the body's first.
bool contact_added(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                   int, int) {
    // A compound body's object carries the friction and bounciness of its first part, so the
    // touching shape is asked instead. A shape without our tag falls back to the values of its
    // object. The results overwrite what the combined-friction and combined-restitution hooks put
    // in the contact point.
    const ColliderState* s0 = shape_state(w0->getCollisionShape());
    const ColliderState* s1 = shape_state(w1->getCollisionShape());
    float f0 = s0 ? s0->built.friction : w0->getCollisionObject()->getFriction();
    float f1 = s1 ? s1->built.friction : w1->getCollisionObject()->getFriction();
    float r0 = s0 ? s0->built.bounciness : w0->getCollisionObject()->getRestitution();
    float r1 = s1 ? s1->built.bounciness : w1->getCollisionObject()->getRestitution();
    cp.m_combinedFriction = (f0 + f1) * 0.5f;
    cp.m_combinedRestitution = (r0 + r1) * 0.5f;
    return true;
}

// The fields a shape of that kind is made from (the others keep their defaults): the sync compares
// every collider's each step.
bool same_geometry(const ColliderShape& a, const ColliderShape& b) {
    using Kind = ColliderShape::Kind;
    if (a.kind != b.kind || a.center != b.center) return false;
    switch (a.kind) {
        case Kind::box: return a.size == b.size;
        case Kind::sphere: return a.radius == b.radius;
        case Kind::capsule: return a.radius == b.radius && a.height == b.height && a.direction == b.direction;
        // Compares which height array is used, not its values. Heights rewritten in place with the
        // same count are noticed only after collider_changed has set force_rebuild.
        case Kind::height_field:
            return a.extent == b.extent && a.columns == b.columns && a.rows == b.rows && a.heights == b.heights;
    }
    return a == b;
}

// An out-of-range layer counts as layer 0, which keeps the shift by the layer and the index into
// layer_rows_ within bounds.
int clamp_layer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

Vec3 abs3(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet damps as v · (1 - d)^t; the drag setting means v / (1 + drag · t) per step.
float bullet_damping(float drag) {
    if (drag <= 0.0f) return 0.0f;
    float dt = Time::kFixedStep;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With a step of 0.02 and a drag of 1, d = 1 -
    // 1.02^-50, about 0.63, and one step then divides the velocity by 1.02.
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace

BodySettings read_settings(const RigidBody& rb) {
    BodySettings s;
    // Bullet takes a mass of zero to mean an immovable body, so zero and negative masses are
    // raised to a tiny positive one.
    s.mass = std::max(rb.mass, 1e-7f);
    s.drag = rb.drag;
    s.angular_drag = rb.angular_drag;
    s.sleep_threshold = rb.sleep_threshold;
    s.use_gravity = rb.use_gravity;
    s.is_kinematic = rb.is_kinematic;
    s.constraints = rb.constraints();
    // In automatic mode the centre is stored as zero, so comparing two settings sees a change of
    // mode but not a centre that was merely worked out again.
    s.center_of_mass = rb.auto_center_of_mass() ? Vec3(0.0f) : rb.center_of_mass();
    s.auto_center_of_mass = rb.auto_center_of_mass();
    return s;
}

// Null when there is no world or when its physics is not a PhysicsWorld, so callers have to check.
BulletWorld* current_bullet_world() {
    if (!World::exists()) return nullptr;
    auto* pw = dynamic_cast<PhysicsWorld*>(World::current().physics());
    return pw ? &pw->bullet() : nullptr;
}

// ---- set-up ----------------------------------------------------------------------------------

BulletWorld::BulletWorld() {
    // The world receives plain pointers to these four, and later to the pair filter, so they are
    // made first and have to outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0.0f, kDefaultGravity, 0.0f));
    // Static objects keep their bounds; the ones we move get them updated when they move.
    world_->setForceUpdateAllAabbs(false);
    dispatcher_->setNearCallback(near_callback);
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Process-wide hooks of Bullet; they only look at objects and shapes that carry our tag.
    gCompoundChildShapePairCallback = child_shapes_meet;
    gCompoundCompoundChildShapePairCallback = child_shapes_meet;
    gContactAddedCallback = contact_added;
    gCalculateCombinedFrictionCallback = mean_friction;
    gCalculateCombinedRestitutionCallback = mean_restitution;
    // Every layer meets every other until ignore_layer_collision clears bits.
    std::fill(std::begin(layer_rows_), std::end(layer_rows_), kAllLayers);
}

BulletWorld::~BulletWorld() {
    // Objects leave the Bullet world before their owners free them, and each component's state_ is
    // cleared so that it does not point at freed state. No leave events are sent and velocities
    // are not copied back.
    for (auto& [serial, s] : colliders_) {
        if (s->object && s->object->getBroadphaseHandle()) world_->removeCollisionObject(s->object.get());
        s->collider->state_ = nullptr;
    }
    for (auto& [serial, b] : bodies_) {
        if (b->in_world) world_->removeRigidBody(b->object.get());
        b->rigid_body->state_ = nullptr;
    }
}

btRigidBody* BulletWorld::bullet_body(RigidBody& body) {
    // Settles pending work first, so a body added just now already has its shape and mass. The
    // Bullet object is made once in add_body and survives rebuilds, so the pointer holds until the
    // body is dropped.
    apply_pending();
    return body.state_ ? body.state_->object.get() : nullptr;
}

void BulletWorld::add_to_world(btCollisionObject& o, bool rigid) {
    if (rigid) {
        world_->addRigidBody(static_cast<btRigidBody*>(&o), 1, -1);
        return;
    }
    // The broadphase takes it in with bounds of its own making: worked out anew at the next step.
    if (Actor* a = actor_of(&o); a && a->kind == Actor::Kind::collider)
        static_cast<ColliderState*>(a)->bounds_current = false;
    world_->addCollisionObject(&o, 1, -1);
}

void BulletWorld::remove_from_world(btCollisionObject& o, bool rigid) {
    // An object without a broadphase handle is not in the world. Returning here lets callers such
    // as detach ask for removal without checking first.
    if (!o.getBroadphaseHandle()) return;
    if (rigid)
        world_->removeRigidBody(static_cast<btRigidBody*>(&o));
    else
        world_->removeCollisionObject(&o);
}

// ---- colliders and bodies come and go ----------------------------------------------------------

void BulletWorld::add_collider(Collider& c) {
    // Adding twice does nothing. The collider is only registered here; its shape and place come
    // from rehome when apply_pending runs, by which time the other components of the object may
    // have joined as well.
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->owner = &c.game_object();
    s->transform = &c.transform();
    s->serial = next_serial_++;
    c.state_ = s.get();
    colliders_[s->serial] = std::move(s);
    pending_colliders_.emplace_back(&c);
}

void BulletWorld::remove_collider(Collider& c, bool report) {
    ColliderState* s = c.state_;
    if (!s) return;
    std::vector<Event> leaves;
    drop_collider(*s, report ? &leaves : nullptr);
    // Sent after the collider is completely gone, so the receivers run while the pair table and
    // the body lists are already consistent. The events hold Refs, not pointers to the dropped
    // state.
    if (!leaves.empty()) dispatch(leaves);
}

void BulletWorld::collider_changed(Collider& c) {
    // The flag makes collider_settings_changed answer true, so the next sync rebuilds the shape
    // even when no compared field differs. build_shape clears it.
    if (c.state_) c.state_->force_rebuild = true;
}

void BulletWorld::add_body(RigidBody& rb) {
    if (rb.state_) return;
    auto b = std::make_unique<BodyState>();
    b->rigid_body = &rb;
    // Points to itself, so that the pair filter and the ray's ignore test can compare body for a
    // body, its parts and its triggers alike.
    b->body = b.get();
    // Stands in until rebuild_body sets the real shape, and serves again whenever the body has no
    // parts.
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-7f), nullptr, b->empty.get());
    b->object = std::make_unique<btRigidBody>(info);
    // Converted to Actor* before it becomes a void pointer, because bodies and colliders share
    // this field and it is read back as an Actor.
    b->object->setUserPointer(static_cast<Actor*>(b.get()));
    b->object->setUserIndex(kFurrowTag);
    // Gravity is set per body in apply_settings. Without this flag Bullet would overwrite it with
    // the world's when the body is added, and use_gravity would have no effect.
    b->object->setFlags(b->object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Transform& t = rb.transform();
    b->last_position = t.position();
    b->last_rotation = t.rotation();
    b->object->setWorldTransform(to_bt(b->last_position, b->last_rotation));
    b->object->setInterpolationWorldTransform(b->object->getWorldTransform());
    // Velocities come from the component, where drop_body left them, so a body that is removed and
    // added again keeps moving as before.
    b->object->setLinearVelocity(to_bt(rb.velocity_));
    b->object->setAngularVelocity(to_bt(rb.angular_velocity_));
    b->applied.is_kinematic = !rb.is_kinematic;  // differs from the component: settings are applied in full
    b->motion = rb.is_kinematic ? Motion::kinematic : Motion::dynamic;
    rb.state_ = b.get();
    ++bodies_version_;
    body_order_.push_back(b.get());
    body_order_dirty_ = true;
    bodies_[&rb] = std::move(b);
    // Colliders already placed below this object may now belong to it; apply_pending queues them
    // to be placed again.
    pending_bodies_.emplace_back(&rb);
}

void BulletWorld::remove_body(RigidBody& rb) {
    if (BodyState* b = rb.state_) drop_body(*b);
}

void BulletWorld::drop_body(BodyState& b) {
    RigidBody& rb = *b.rigid_body;
    rb.velocity_ = to_vec(b.object->getLinearVelocity());
    rb.angular_velocity_ = to_vec(b.object->getAngularVelocity());
    if (!rb.auto_center_of_mass()) rb.center_of_mass_ = b.com;
    // Its colliders find a new home at the next step: an outer body, or static.
    for (ColliderState* p : b.parts) {
        // The links are cut by hand instead of through detach, which would erase from the list
        // being walked. With built_once false, rehome cannot take its early return and builds the
        // collider anew.
        p->part_of = nullptr;
        p->body = nullptr;
        p->built_once = false;
        pending_colliders_.emplace_back(p->collider);
    }
    for (ColliderState* t : b.triggers) {
        t->body = nullptr;
        t->built_once = false;
        pending_colliders_.emplace_back(t->collider);
    }
    if (b.in_world) remove_from_world(*b.object, true);
    b.in_world = false;
    body_order_.erase(std::remove(body_order_.begin(), body_order_.end(), &b), body_order_.end());
    rb.state_ = nullptr;
    // Makes every cached answer of body_for out of date, including those that still point to this
    // body. It has to change whenever a body comes or goes.
    ++bodies_version_;
    // Frees the state that b refers to, so nothing may use b after this.
    bodies_.erase(&rb);
}

void BulletWorld::drop_collider(ColliderState& s, std::vector<Event>* leaves) {
    // The count spares a walk over the whole pair table for a collider that touches nothing.
    if (s.pairs > 0) {
        for (auto it = pairs_.begin(); it != pairs_.end();) {
            Pair& p = it->second;
            if (p.a != &s && p.b != &s) {
                ++it;
                continue;
            }
            // Only a pair whose contact was reported gets a leave event. It is filled in before
            // detach, which clears the body that the event names.
            if (leaves && p.reported) {
                leaves->push_back({EventKind::leave, it->first, p.incarnation, Ref<Collider>(p.a->collider),
                                   Ref<Collider>(p.b->collider), Ref<RigidBody>(p.a->body ? p.a->body->rigid_body : nullptr),
                                   Ref<RigidBody>(p.b->body ? p.b->body->rigid_body : nullptr)});
            }
            // Both partners count the pair, so both counts go down, or the other collider would
            // later search the table for pairs that no longer exist.
            --p.a->pairs;
            --p.b->pairs;
            it = pairs_.erase(it);
        }
    }
    detach(s);
    s.collider->state_ = nullptr;
    colliders_.erase(s.serial);
}

// The body a collider belongs to: the nearest rigid body in the physics world on its object or
// above it. That stands while no object is re-parented, activated or given or rid of a component
// and no body comes or goes, so the answer is kept until then.
BodyState* BulletWorld::body_for(ColliderState& s) {
    std::uint64_t hierarchy = World::current().hierarchy_version();
    // Finding no body is an answer too and is kept in the same way, so static colliders do not
    // climb the hierarchy again on each call.
    if (s.found_hierarchy == hierarchy && s.found_bodies == bodies_version_) return s.found_body;
    s.found_body = nullptr;
    // The climb starts at the collider's own object, so a body there wins over one on a parent. A
    // RigidBody without state_ is not in the physics world and is passed over.
    for (Transform* t = &s.collider->transform(); t && !s.found_body; t = t->parent())
        for (const auto& comp : t->game_object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->state_) {
                s.found_body = rb->state_;
                break;
            }
    s.found_hierarchy = hierarchy;
    s.found_bodies = bodies_version_;
    return s.found_body;
}

// Undoes whatever rehome set up, whether the collider is a part, a following trigger or on its
// own, and does nothing for one not yet placed. The shape itself is kept, so rehome can use it
// again when the settings have not changed.
void BulletWorld::detach(ColliderState& s) {
    if (BodyState* b = s.part_of) {
        b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), &s), b->parts.end());
        b->shape_dirty = true;
        // The body's shape still points at this part's: out of the world until it is rebuilt.
        if (b->in_world) remove_from_world(*b->object, true);
        // The body stays out until a rebuild, which the dirty mark set above brings about.
        b->in_world = false;
        s.part_of = nullptr;
    } else if (s.body) {
        auto& ts = s.body->triggers;
        ts.erase(std::remove(ts.begin(), ts.end(), &s), ts.end());
    }
    s.body = nullptr;
    if (s.object) {
        remove_from_world(*s.object, false);
        s.object.reset();
    }
    own_colliders_.erase(std::remove(own_colliders_.begin(), own_colliders_.end(), &s), own_colliders_.end());
}

bool BulletWorld::collider_settings_changed(ColliderState& s) const {
    // Scale is compared without sign, so mirroring from 1 to -1 needs no rebuild. It is a separate
    // test because sync_own_collider leaves it out for a collider whose pose version has not
    // changed.
    return collider_settings_changed_but_scale(s) || abs3(s.collider->transform().lossy_scale()) != s.built.scale;
}

bool BulletWorld::collider_settings_changed_but_scale(ColliderState& s) const {
    const Collider& c = *s.collider;
    if (s.force_rebuild || !s.built_once) return true;
    ColliderShape now = c.shape();
    const ColliderBuild& b = s.built;
    if (!same_geometry(now, b.shape)) return true;
    // The array may have been resized in place. The pointer is then still the same, so the count
    // is checked against the copy taken at the last build.
    if (now.heights && now.heights->size() != b.heights.size()) return true;
    return c.is_trigger != b.trigger || c.friction != b.friction || c.bounciness != b.bounciness;
}

bool BulletWorld::build_shape(ColliderState& s) {
    const Collider& c = *s.collider;
    ColliderBuild& b = s.built;
    b.shape = c.shape();
    b.heights = b.shape.heights ? *b.shape.heights : std::vector<float>{};
    b.scale = abs3(c.transform().lossy_scale());
    b.friction = c.friction;
    b.bounciness = c.bounciness;
    b.trigger = c.is_trigger;
    // Set even if the build fails below, so a faulty height field is tried and logged again when a
    // setting changes and not at each step.
    s.built_once = true;
    s.force_rebuild = false;
    s.shape_offset = Vec3(0.0f);
    // Frees the old shape, so no object in the world may still use it: rehome detaches the
    // collider first, and rebuild_body takes the body out.
    s.shape.reset();
    const ColliderShape& d = b.shape;
    const Vec3 k = b.scale;
    switch (d.kind) {
        case ColliderShape::Kind::box: {
            // Bullet wants half sizes: a size of 2 at scale 3 gives 3. The lower limit keeps a
            // flat or zero-sized box from having no thickness.
            Vec3 half = glm::max(abs3(d.size * k) * 0.5f, Vec3(1e-4f));
            s.shape = std::make_unique<btBoxShape>(to_bt(half));
            s.volume = 8.0f * half.x * half.y * half.z;
            break;
        }
        case ColliderShape::Kind::sphere: {
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            float r = std::max(std::fabs(d.radius) * std::max({k.x, k.y, k.z}), 1e-4f);
            s.shape = std::make_unique<btSphereShape>(r);
            s.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float across = axis == 0 ? std::max(k.y, k.z) : axis == 1 ? std::max(k.x, k.z) : std::max(k.x, k.y);
            float r = std::max(std::fabs(d.radius) * across, 1e-4f);
            // The height setting includes both caps while Bullet wants only the part between them.
            // Height 2 with radius 0.5 leaves 1; height 0.8 would leave less than nothing, so it
            // becomes 0 and the capsule is a sphere.
            float cylinder = std::max(std::fabs(d.height) * k[axis] - 2.0f * r, 0.0f);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            s.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::height_field: {
            std::size_t cells = static_cast<std::size_t>(std::max(d.columns, 0)) * static_cast<std::size_t>(std::max(d.rows, 0));
            // An empty array is allowed and means flat ground. At least two columns and rows are
            // needed because the spacing below divides by their number less one.
            if (d.columns < 2 || d.rows < 2 || (!b.heights.empty() && b.heights.size() != cells)) {
                log_error("TerrainCollider on '" + c.game_object().name() + "': " + std::to_string(b.heights.size()) +
                          " heights for a grid of " + std::to_string(d.columns) + " x " + std::to_string(d.rows) +
                          " (columns and rows at least 2, heights empty or columns x rows)");
                s.volume = 0.0f;
                return false;
            }
            // Bullet's height field keeps a pointer to these samples instead of copying them, so
            // the array must stay unchanged for as long as the shape lives.
            s.height_data.assign(cells, 0.0f);
            for (std::size_t i = 0; i < b.heights.size(); ++i) s.height_data[i] = b.heights[i] * k.y;
            auto [lo, hi] = std::minmax_element(s.height_data.begin(), s.height_data.end());
            float low = *lo, high = *hi;
            auto field = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, s.height_data.data(), low, high, 1, false);
            // Turns the whole extent into the distance between samples: an extent of 100 with 101
            // columns gives 1. The vertical factor is 1 because the samples were scaled above.
            field->setLocalScaling(btVector3(std::max(std::fabs(d.extent.x) * k.x, 1e-4f) / static_cast<float>(d.columns - 1), 1.0f,
                                             std::max(std::fabs(d.extent.y) * k.z, 1e-4f) / static_cast<float>(d.rows - 1)));
            // Bullet centres a height field between its lowest and highest sample.
            s.shape_offset = Vec3(0.0f, (low + high) * 0.5f, 0.0f);
            s.shape = std::move(field);
            s.volume = 0.0f;
            break;
        }
    }
    s.shape->setUserPointer(&s);
    s.shape->setUserIndex(kFurrowTag);
    return true;
}

void BulletWorld::refresh_layers(ColliderState& s) {
    int layer = clamp_layer(s.collider->game_object().layer());
    // Keeps the layer as the object gives it, not the clamped one. The sync compares this with the
    // object's layer, and an out-of-range value would otherwise look changed at each step.
    s.built.layer = s.collider->game_object().layer();
    s.layer_bit = 1u << layer;
    s.own_collides_with = layer_rows_[layer];
    // For a part, the pair filter looks at the body's combined bits, which rebuild_body and
    // sync_parts gather from the parts' own.
    if (!s.part_of) {
        s.layer_bits = s.layer_bit;
        s.collides_with = s.own_collides_with;
    }
}

// Places a collider where it belongs now (part of a body, or an object of its own), rebuilding
// its shape when its settings changed.
void BulletWorld::rehome(ColliderState& s) {
    Collider& c = *s.collider;
    BodyState* body = body_for(s);
    bool field = c.shape().kind == ColliderShape::Kind::height_field;
    // A solid collider becomes part of the body's shape. A trigger keeps an object of its own that
    // follows the body, and a height field stays a static object even below a body.
    bool want_part = body && !c.is_trigger && !field;
    BodyState* follow = c.is_trigger ? body : nullptr;
    bool changed = collider_settings_changed(s);
    // A collider can be queued twice, by itself and through its new body. The second call finds it
    // in place and returns without touching the world.
    if (!changed) {
        if (want_part && s.part_of == body) return;
        if (!want_part && !s.part_of && s.object && s.body == follow) return;
    }
    detach(s);
    refresh_layers(s);
    if (changed || !s.shape) build_shape(s);
    // The height field was rejected, so there is nothing to put in the world.
    if (!s.shape) {
        own_colliders_.push_back(&s);  // watched, so a corrected setting brings it in
        return;
    }
    if (want_part) {
        s.part_of = body;
        s.body = body;
        s.motion = body->motion;
        s.trigger = false;
        body->parts.push_back(&s);
        // The part has no Bullet object of its own; it collides once rebuild_body has put its
        // shape into the body's.
        body->shape_dirty = true;
        return;
    }
    s.body = follow;
    s.trigger = c.is_trigger;
    s.motion = follow ? follow->motion : Motion::fixed;
    s.layer_bits = s.layer_bit;
    s.collides_with = s.own_collides_with;
    if (follow) follow->triggers.push_back(&s);
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(static_cast<Actor*>(&s));
    o.setUserIndex(kFurrowTag);
    o.setFriction(s.built.friction);
    o.setRestitution(s.built.bounciness);
    // A trigger on a body is kinematic because it moves with the body's transform; anything else
    // here counts as static. A trigger also gets no contact response, so things pass through it.
    int flags = follow ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Kept awake, since updateAabbs passes over inactive objects and Bullet does not check two
    // inactive objects against each other.
    if (follow) o.setActivationState(DISABLE_DEACTIVATION);
    Transform& t = c.transform();
    s.pose_rotation = t.rotation();
    s.pose_position = t.transform_point(s.built.shape.center) + s.pose_rotation * s.shape_offset;
    o.setWorldTransform(to_bt(s.pose_position, s.pose_rotation));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    own_colliders_.push_back(&s);
    add_to_world(o, false);
}

// Brings in what was added since the last call; steps, ray casts and bullet_body start with it.
// Bodies go first because they queue the colliders below them, then colliders find their homes and
// mark bodies dirty, and the dirty bodies are rebuilt last. Entries are Refs, so a component
// destroyed while waiting is skipped, as is one whose state_ was cleared.
void BulletWorld::apply_pending() {
    if (!pending_bodies_.empty()) {
        std::vector<Ref<RigidBody>> fresh = std::move(pending_bodies_);
        pending_bodies_.clear();
        for (const Ref<RigidBody>& r : fresh)
            if (RigidBody* rb = r.get(); rb && rb->state_)
                for (Collider* c : rb->game_object().get_components_in_children<Collider>())
                    if (c->state_) pending_colliders_.emplace_back(c);
    }
    if (!pending_colliders_.empty()) {
        std::vector<Ref<Collider>> list = std::move(pending_colliders_);
        pending_colliders_.clear();
        for (const Ref<Collider>& r : list)
            if (Collider* c = r.get(); c && c->state_) rehome(*c->state_);
    }
    if (body_order_dirty_) sort_bodies();
    for (BodyState* b : body_order_)
        if (b->shape_dirty) rebuild_body(*b);
}

void BulletWorld::sort_bodies() {
    for (BodyState* b : body_order_) {
        int depth = 0;
        // The parent is remembered so that sync_pose can tell when the body was re-parented and
        // ask for a new sort.
        b->parent = b->rigid_body->transform().parent();
        for (Transform* t = b->parent; t; t = t->parent()) ++depth;
        b->depth = depth;
    }
    // A body on a root object has depth 0 and one two levels below has 2, so outer bodies come
    // first, as write_back needs. Bodies of equal depth keep their order.
    std::stable_sort(body_order_.begin(), body_order_.end(), [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; });
    body_order_dirty_ = false;
}

// Builds a body's shape from its parts, its centre of mass and inertia, and puts it in the
// world where its object stands.
void BulletWorld::rebuild_body(BodyState& b) {
    RigidBody& rb = *b.rigid_body;
    btRigidBody& o = *b.object;
    // Out of the world before any shape is replaced, because build_shape and the compound reset
    // free shapes that the object still points to.
    if (b.in_world) remove_from_world(o, true);
    b.in_world = false;
    Transform& t = rb.transform();
    Vec3 bp = t.position();
    Quat bq = t.rotation();
    Quat inv = glm::inverse(bq);

    // Each part's pose in the body object's space, and the middle of all of them.
    float total_volume = 0.0f;
    Vec3 middle(0.0f);
    for (ColliderState* p : b.parts) {
        if (collider_settings_changed(*p)) build_shape(*p);
        Transform& pt = p->collider->transform();
        Quat wq = pt.rotation();
        Vec3 wp = pt.transform_point(p->built.shape.center);
        // Only position and rotation are taken out: the scale is already built into the shapes,
        // and Bullet's poses have none.
        p->pose_position = inv * (wp - bp);
        p->pose_rotation = inv * wq;
        total_volume += p->volume;
    }
    // The middle is weighted by volume: parts of volume 1 at x = 0 and volume 3 at x = 4 put it at
    // x = 3. Without any volume the parts count equally.
    for (ColliderState* p : b.parts)
        middle += p->pose_position * (total_volume > 0.0f ? p->volume / total_volume : 1.0f / static_cast<float>(b.parts.size()));
    b.com = rb.auto_center_of_mass() ? middle : rb.center_of_mass_;

    // Inertia of one kilogram spread over the parts by volume (principal axes taken as the body's).
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    for (ColliderState* p : b.parts) {
        float share = total_volume > 0.0f ? p->volume / total_volume : 1.0f / static_cast<float>(b.parts.size());
        btVector3 own;
        p->shape->calculateLocalInertia(share, own);
        glm::mat3 r = glm::mat3_cast(p->pose_rotation);
        Vec3 d = p->pose_position - b.com;
        for (int j = 0; j < 3; ++j) {
            float v = 0.0f;
            // Turns the part's own inertia into the body's axes, keeping the diagonal. glm
            // matrices are indexed by column first, so r[k][j] is the j component of the part's
            // axis k.
            for (int k = 0; k < 3; ++k) v += r[k][j] * r[k][j] * own[k];
            // The second term is the parallel axis rule: a share of 0.5 placed 2 along x from the
            // centre of mass adds nothing about x and 0.5 * 4 = 2 about y and z.
            inertia[j] += v + share * (glm::dot(d, d) - d[j] * d[j]);
        }
    }
    // What a cube of one kilogram and side 1 has. A body without parts still needs some inertia to
    // turn in a finite way.
    if (b.parts.empty()) inertia = btVector3(1.0f, 1.0f, 1.0f) / 6.0f;
    // Kept per kilogram, so apply_settings can multiply it by the mass and a change of mass needs
    // no rebuild.
    b.unit_inertia = to_vec(inertia);

    b.compound.reset();
    // One part can be used directly if it sits on the centre of mass unturned. A single box
    // centred at (0, 1, 0) qualifies with an automatic centre, which is that same point; with the
    // centre set to the origin it needs a compound to hold the offset.
    bool single = b.parts.size() == 1 && glm::length(b.parts[0]->pose_position - b.com) < 1e-6f &&
                  quat_angle(b.parts[0]->pose_rotation, Quat(1.0f, 0.0f, 0.0f, 0.0f)) < 1e-4f;
    // Cleared first, because the body may have been a compound before. Only a compound asks
    // contact_added for the surface of each part.
    int flags = o.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.parts.empty()) {
        o.setCollisionShape(b.empty.get());
    } else if (single) {
        o.setCollisionShape(b.parts[0]->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderState* p : b.parts)
            b.compound->addChildShape(to_bt(p->pose_position - b.com, p->pose_rotation), p->shape.get());
        o.setCollisionShape(b.compound.get());
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    o.setCollisionFlags(flags);
    if (!b.parts.empty()) {
        o.setFriction(b.parts[0]->built.friction);
        o.setRestitution(b.parts[0]->built.bounciness);
    }
    std::uint32_t bits = 0, meets = 0;
    for (ColliderState* p : b.parts) {
        refresh_layers(*p);
        p->motion = b.motion;
        bits |= p->layer_bit;
        meets |= p->own_collides_with;
    }
    b.layer_bits = bits;
    b.collides_with = meets;

    b.applied = read_settings(rb);
    // The flip makes apply_settings see a change of motion, so the following triggers are updated
    // as well. The body is out of the world here, so it is not added a second time.
    b.applied.is_kinematic = !rb.is_kinematic;  // forces a full apply
    apply_settings(b);
    // Bullet places a body by its centre of mass, so the object stands at the transform's position
    // plus the turned offset. object_position takes the offset off again.
    btTransform pose = to_bt(bp + bq * b.com, bq);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    // The object now stands at the transform's pose, so the next sync_pose does not take it for a
    // teleport.
    b.last_position = bp;
    b.last_rotation = bq;
    b.shape_dirty = false;
    add_to_world(o, true);
    b.in_world = true;
    if (b.motion == Motion::kinematic)
        o.forceActivationState(DISABLE_DEACTIVATION);
    else
        o.activate(true);
}

// Hands a rigid body's settings to Bullet. A change between kinematic and dynamic also goes to
// the triggers that follow it, and takes them and the body out of the world and back in (so
// that the pair filter sees the new motion).
void BulletWorld::apply_settings(BodyState& b) {
    RigidBody& rb = *b.rigid_body;
    btRigidBody& o = *b.object;
    BodySettings s = read_settings(rb);
    bool motion_changed = s.is_kinematic != b.applied.is_kinematic;
    // Only a body that is in the world goes back in at the end; rebuild_body calls this with the
    // body outside and adds it itself.
    bool reinsert = motion_changed && b.in_world;
    if (reinsert) remove_from_world(o, true);
    b.motion = s.is_kinematic ? Motion::kinematic : Motion::dynamic;
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.is_kinematic) {
        o.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        o.setMassProps(s.mass, to_bt(b.unit_inertia * s.mass));
    }
    // Has to follow setMassProps, which marks a body of zero mass as static. The flags worked out
    // beforehand replace that mark, leaving a kinematic body kinematic.
    o.setCollisionFlags(flags);
    o.updateInertiaTensor();
    Vec3 lin = freeze_mask(rb, false), ang = freeze_mask(rb, true);
    o.setLinearFactor(to_bt(lin));
    o.setAngularFactor(to_bt(ang));
    // The factors stop new forces from acting along a frozen axis, but speed already there would
    // remain. With x frozen, (3, 0, 1) becomes (0, 0, 1).
    o.setLinearVelocity(o.getLinearVelocity() * to_bt(lin));
    o.setAngularVelocity(o.getAngularVelocity() * to_bt(ang));
    // Comes after the mass is set, because Bullet stores gravity as a force worked out from the
    // current mass.
    o.setGravity(s.use_gravity && !s.is_kinematic ? world_->getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    o.setDamping(bullet_damping(s.drag), bullet_damping(s.angular_drag));
    // The threshold is energy per kilogram, v * v / 2, while Bullet compares speeds: 0.005 becomes
    // 0.1. The same number limits the turning speed.
    float rest = std::sqrt(2.0f * std::max(s.sleep_threshold, 0.0f));
    o.setSleepingThresholds(rest, rest);
    if (motion_changed) {
        for (ColliderState* p : b.parts) p->motion = b.motion;
        for (ColliderState* t : b.triggers) {
            t->motion = b.motion;
            if (t->object) {
                remove_from_world(*t->object, false);
                add_to_world(*t->object, false);
            }
        }
    }
    if (reinsert) add_to_world(o, true);
    if (s.is_kinematic)
        o.forceActivationState(DISABLE_DEACTIVATION);
    else if (motion_changed)
        o.forceActivationState(ACTIVE_TAG);
    // New settings wake a sleeping body, so that changed gravity or mass shows at once.
    if (!s.is_kinematic) o.activate(true);
    bool com_changed = s.auto_center_of_mass != b.applied.auto_center_of_mass ||
                       (!s.auto_center_of_mass && s.center_of_mass != b.applied.center_of_mass);
    if (com_changed && !motion_changed) b.shape_dirty = true;
    b.applied = s;
}

// ---- queries and layers ----------------------------------------------------------------------

namespace {

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(std::uint32_t mask, bool triggers, const BodyState* ignore) : mask_(mask), triggers_(triggers), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Actor* a = actor_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Objects that are not ours cannot be hit, since there would be no collider to report.
        if (!a) return false;
        if (a->trigger && !triggers_) return false;
        // Also leaves out the triggers that follow the ignored body, as they carry the same body
        // pointer.
        if (ignore_ && a->body == ignore_) return false;
        // A coarse test on all layers of a body together; addSingleResult checks the layer of the
        // part that was hit.
        return (a->layer_bits & mask_) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const Actor* a = actor_of(r.m_collisionObject);
        const ColliderState* c = nullptr;
        if (a && a->kind == Actor::Kind::collider) {
            c = static_cast<const ColliderState*>(a);
        } else if (a) {
            const auto* b = static_cast<const BodyState*>(a);
            // For a compound, Bullet passes the child's index in the triangle field. A body with a
            // single shape has no children, and its one part is number 0.
            int child = b->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (child >= 0 && child < static_cast<int>(b->parts.size())) c = b->parts[static_cast<std::size_t>(child)];
        }
        // Returning the old fraction refuses the hit without shortening the ray, so a part on an
        // unwanted layer does not hide what lies behind it.
        if (!c || !(c->layer_bit & mask_) || (c->trigger && !triggers_) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const ColliderState* hit = nullptr;
    btVector3 normal{0.0f, 0.0f, 0.0f};

private:
    std::uint32_t mask_;
    bool triggers_;
    const BodyState* ignore_;
};

}  // namespace

bool BulletWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
                          RaycastHit& hit, bool hit_triggers, const RigidBody* ignore) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused as well. On failure hit is left
    // untouched.
    if (!(len > 1e-9f) || !(max_distance > 0.0f)) return false;
    apply_pending();
    // Keeps the end point finite when the caller passes infinity or a huge distance.
    float reach = std::min(max_distance, 1e6f);
    Vec3 d = direction / len;
    btVector3 from = to_bt(origin), to = to_bt(origin + d * reach);
    // An ignored body without state_ is not in the physics world, so nothing is left out for it.
    RayCallback cb(layer_mask, hit_triggers, ignore ? ignore->state_ : nullptr);
    world_->rayTest(from, to, cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit->collider;
    hit.rigid_body = cb.hit->body ? cb.hit->body->rigid_body : nullptr;
    // The fraction is of the shortened reach, not of max_distance: 0.25 of a reach of 40 is 10.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::length(to_vec(cb.normal)) > 0.0f ? glm::normalize(to_vec(cb.normal)) : Vec3(0.0f);
    return true;
}

void BulletWorld::set_gravity(const Vec3& g) {
    world_->setGravity(to_bt(g));
    // The bodies opted out of the world's gravity in add_body, so each dynamic one that uses it is
    // given the new value here and woken. One that starts using it later reads it from the world
    // in apply_settings.
    for (BodyState* b : body_order_)
        if (b->motion == Motion::dynamic && b->applied.use_gravity) {
            b->object->setGravity(to_bt(g));
            b->object->activate(true);
        }
}

void BulletWorld::ignore_layer_collision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log_error("ignore_layer_collision: layers are 0..31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    std::uint32_t before = layer_rows_[a];
    if (ignore) {
        // Both rows are changed together, so the table stays symmetric: ignoring 3 and 5 clears
        // bit 5 in row 3 and bit 3 in row 5.
        layer_rows_[a] &= ~(1u << b);
        layer_rows_[b] &= ~(1u << a);
    } else {
        layer_rows_[a] |= 1u << b;
        layer_rows_[b] |= 1u << a;
    }
    // One row is enough to tell whether anything changed, because the other mirrors it. This
    // spares putting the whole world out and in for a repeated call.
    if (before == layer_rows_[a]) return;
    // Every object out and back in, so that pairs are filtered anew.
    for (auto& [serial, s] : colliders_) {
        // A collider still waiting for its place gets its layers from rehome, which reads the new
        // rows.
        if (!s->built_once) continue;
        refresh_layers(*s);
        if (s->object && s->object->getBroadphaseHandle()) {
            remove_from_world(*s->object, false);
            add_to_world(*s->object, false);
        }
    }
    for (BodyState* body : body_order_) {
        // The parts' rows were refreshed in the loop above, so the body's union is gathered after
        // it.
        std::uint32_t meets = 0;
        for (ColliderState* p : body->parts) meets |= p->own_collides_with;
        body->collides_with = meets;
        if (body->in_world) {
            remove_from_world(*body->object, true);
            add_to_world(*body->object, true);
        }
    }
}

bool BulletWorld::layer_collision_ignored(int a, int b) const {
    // Layers outside 0..31 count as not ignored, and the shift stays defined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(layer_rows_[a] & (1u << b));
}

// ---- objects that go -------------------------------------------------------------------------

void BulletWorld::forget(GameObject& object) {
    // Gathered as Refs first, because remove_collider sends leave events, and game code that runs
    // then may destroy further components. A Ref to one of those gives null, and both casts pass
    // over it.
    std::vector<Ref<Component>> parts;
    for (const auto& c : object.components())
        if (is_physics_part(*c)) parts.emplace_back(c.get());
    for (const Ref<Component>& r : parts) {
        if (auto* c = dynamic_cast<Collider*>(r.get()))
            remove_collider(*c, true);
        else if (auto* rb = dynamic_cast<RigidBody*>(r.get()))
            remove_body(*rb);
    }
}

void BulletWorld::scene_unloading(Scene& scene) {
    // Collected before dropping, since drop_collider erases from the map being walked. No leave
    // events are sent for a scene that goes away.
    std::vector<ColliderState*> doomed;
    for (auto& [serial, s] : colliders_)
        if (s->collider->game_object().scene() == &scene) doomed.push_back(s.get());
    for (ColliderState* s : doomed) drop_collider(*s, nullptr);
    // Bodies go after the colliders, which have detached themselves by then. What drop_body still
    // queues for a new home are colliders outside this scene.
    std::vector<BodyState*> gone;
    for (BodyState* b : body_order_)
        if (b->rigid_body->game_object().scene() == &scene) gone.push_back(b);
    for (BodyState* b : gone) drop_body(*b);
}

}  // namespace furrow::physics_detail
