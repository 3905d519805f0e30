#pragma once
// Inside the physics module only: the Bullet world behind PhysicsWorld, and the records that tie
// rigid bodies and colliders to Bullet objects. Nothing outside src/platform/physics/ includes
// this file, so no Bullet type reaches a behaviour; a vehicle file in this folder may, to reach
// a body's btRigidBody (bullet_body) or the dynamics world (dynamics).
//
// For such a file: a btRigidBody lives as long as its RigidBody is in the physics world (enabled
// on an active object), so ask bullet_body() each physics step rather than keeping it. Its
// origin is the centre of mass, not the object's origin. Our objects are told apart from others
// by their user index (kFurrowTag); objects added by someone else collide by Bullet's own group
// and mask rules. Bullet's rayTest does not know our layers or triggers: cast through
// PhysicsWorld::raycast (with the vehicle's own body to ignore) instead.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"

namespace furrow::physics_detail {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform to_bt(const Vec3& p, const Quat& q) { return btTransform(to_bt(q), to_bt(p)); }

/// Marks our collision objects and shapes (user index), so foreign ones are left alone.
inline constexpr int kFurrowTag = 0x46757277;

/// Touching means surfaces closer than this (metres).
inline constexpr float kContactOffset = 0.01f;

enum class Motion { fixed, kinematic, dynamic };

struct Actor;

/// The actor a Bullet object of ours stands for; null for someone else's object.
inline Actor* actor_of(const btCollisionObject* o) {
    return o && o->getUserIndex() == kFurrowTag ? static_cast<Actor*>(o->getUserPointer()) : nullptr;
}

struct BodyState;

/// The behaviours of an object to report to, as of its component list's length and last entry.
struct ReceiverCache {
    std::size_t count = static_cast<std::size_t>(-1);
    ObjectId last;
    std::vector<Ref<Behaviour>> behaviours;
    std::vector<const std::uint8_t*> class_lacks;  // each one's class: the trigger callbacks it lacks
};

/// What a Bullet collision object of ours stands for; its user pointer points here. Either a
/// rigid body (all its solid colliders) or one collider with an object of its own (a static
/// collider, a height field, or a trigger, which follows its rigid body if it has one).
struct Actor {
    enum class Kind { body, collider };
    explicit Actor(Kind k) : kind(k) {}
    Kind kind;
    Motion motion = Motion::fixed;
    bool trigger = false;
    BodyState* body = nullptr;         // the rigid body it belongs to (itself for a body)
    std::uint32_t layer_bits = 0;      // layers of its colliders
    std::uint32_t collides_with = 0;   // layers that any of them collides with
};

/// Settings of a collider as its shape and object were built from them.
struct ColliderBuild {
    ColliderShape shape;
    std::vector<float> heights;
    Vec3 scale{1.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;
    bool trigger = false;
    int layer = 0;
};

struct ColliderState : Actor {
    ColliderState() : Actor(Kind::collider) {}
    Collider* collider = nullptr;
    GameObject* owner = nullptr;                // its object and that object's transform, at hand
    Transform* transform = nullptr;             // for the sync that visits every collider each step
    std::uint64_t serial = 0;                   // creation order: keys pairs and orders reports
    BodyState* part_of = nullptr;               // a solid part of this body's shape
    std::unique_ptr<btCollisionShape> shape;    // null when the settings make no shape
    std::vector<float> height_data;             // height field samples, read by Bullet in place
    std::unique_ptr<btCollisionObject> object;  // own object (not a body part)
    ColliderBuild built;
    bool built_once = false;
    bool force_rebuild = false;
    std::uint32_t layer_bit = 1;                // its own object's layer
    std::uint32_t own_collides_with = kAllLayers;
    Vec3 pose_position{0.0f};                   // own object: world pose; part: pose in the body
    Quat pose_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 shape_offset{0.0f};                    // the Bullet shape's origin from the centre
    std::uint64_t placed_version = 0;           // own object: its transform's pose_version when last in place
    bool bounds_current = false;                // own object: the broadphase has its bounds as of now
    float volume = 0.0f;
    int pairs = 0;                              // live pairs it is in
    BodyState* found_body = nullptr;            // body_for's last answer, as of these versions
    std::uint64_t found_hierarchy = 0, found_bodies = 0;
    ReceiverCache receivers;                    // of its object
};

/// Settings of a rigid body as last applied to Bullet.
struct BodySettings {
    float mass = 1.0f, drag = 0.0f, angular_drag = 0.05f, sleep_threshold = 0.005f;
    bool use_gravity = true, is_kinematic = false;
    int constraints = 0;
    Vec3 center_of_mass{0.0f};
    bool auto_center_of_mass = true;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

/// A rigid body's settings as Bullet should have them now.
BodySettings read_settings(const RigidBody& rb);

struct BodyState : Actor {
    BodyState() : Actor(Kind::body) {}
    RigidBody* rigid_body = nullptr;
    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCompoundShape> compound;    // when the shape is not a single part
    std::unique_ptr<btEmptyShape> empty;          // a body without solid colliders
    std::vector<ColliderState*> parts;            // solid colliders, in compound child order
    std::vector<ColliderState*> triggers;         // trigger colliders that follow it
    BodySettings applied;
    bool shape_dirty = true;
    bool in_world = false;
    Vec3 com{0.0f};                               // centre of mass in the object's space
    Vec3 unit_inertia{1.0f / 6.0f};               // principal inertia of one kilogram
    Vec3 last_position{0.0f};                     // the object's world pose as the body left it
    Quat last_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool has_move_position = false, has_move_rotation = false;
    Vec3 move_position{0.0f};
    Quat move_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 kinematic_position{0.0f};                // a kinematic body's pose for this step
    Quat kinematic_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool write_pose = false;                      // moved by move_position/move_rotation
    bool was_sleeping = false;                    // asleep before the step
    Vec3 velocity_before{0.0f};                   // linear velocity before the step
    int depth = 0;                                // ancestors of its object
    Transform* parent = nullptr;                  // its object's parent when last sorted
    ReceiverCache receivers;                      // of its object
};

/// Bullet's dynamics world, with the bounds of our colliders' own objects kept between steps.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    DynamicsWorld& dynamics() { return *world_; }
    /// The Bullet body of a rigid body in the physics world (after pending changes are applied),
    /// or null.
    btRigidBody* bullet_body(RigidBody& body);
    /// Applies added and removed colliders and bodies now instead of at the next step.
    void apply_pending();

    // From the components.
    void add_collider(Collider& c);
    void remove_collider(Collider& c, bool report);
    void add_body(RigidBody& b);
    void remove_body(RigidBody& b);
    void collider_changed(Collider& c);

    // From PhysicsWorld.
    void step(float seconds);
    void forget(GameObject& object);
    void scene_unloading(Scene& scene);
    void set_gravity(const Vec3& g);
    void ignore_layer_collision(int a, int b, bool ignore);
    bool layer_collision_ignored(int a, int b) const;
    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, std::uint32_t layer_mask,
                 RaycastHit& hit, bool hit_triggers, const RigidBody* ignore);

    // Rigid body state, for RigidBody's accessors.
    static Vec3 object_position(const BodyState& b);
    static Quat object_rotation(const BodyState& b);
    static Vec3 freeze_mask(const RigidBody& rb, bool rotation);

private:
    struct PairKey {
        std::uint64_t a, b;  // collider serials, a < b
        bool trigger;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            return static_cast<std::size_t>(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + (k.trigger ? 0x51ull : 0ull)));
        }
    };
    struct Pair {
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        std::uint64_t stamp = 0;        // the last step it was in touch
        std::uint64_t incarnation = 0;
        bool trigger = false;
        bool reported = false;          // its enter went out
        std::vector<ContactPoint> points;  // seen from a: normals point from b toward a
    };
    enum class EventKind { enter, stay, leave };
    struct Event {
        EventKind kind;
        PairKey key;
        std::uint64_t incarnation;
        // For leaves, whose pair is gone by the time they go out.
        Ref<Collider> a, b;
        Ref<RigidBody> body_a, body_b;
    };

    // Structure.
    BodyState* body_for(ColliderState& s);
    void rehome(ColliderState& s);
    void detach(ColliderState& s);
    bool build_shape(ColliderState& s);
    void rebuild_body(BodyState& b);
    void add_to_world(btCollisionObject& o, bool rigid);
    void remove_from_world(btCollisionObject& o, bool rigid);
    void refresh_layers(ColliderState& s);
    void apply_settings(BodyState& b);
    void sort_bodies();
    void drop_collider(ColliderState& s, std::vector<Event>* leaves);
    void drop_body(BodyState& b);

    // Each step.
    void sync_before_step();
    void sync_parts(BodyState& b);
    void sync_pose(BodyState& b);
    void sync_own_collider(ColliderState& s);
    bool collider_settings_changed(ColliderState& s) const;
    /// The same, with the object's scale taken as unchanged.
    bool collider_settings_changed_but_scale(ColliderState& s) const;
    void write_back();
    void collect_contacts(std::vector<Event>& events);
    Pair& touch(ColliderState& c0, ColliderState& c1);
    void dispatch(std::vector<Event>& events);
    void dispatch_event(const Event& e);
    ColliderState* collider_at(const btCollisionObject* o, int child) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::map<std::uint64_t, std::unique_ptr<ColliderState>> colliders_;  // by serial
    std::vector<ColliderState*> own_colliders_;  // those with an object of their own
    std::unordered_map<const RigidBody*, std::unique_ptr<BodyState>> bodies_;
    std::vector<BodyState*> body_order_;         // parents before children
    bool body_order_dirty_ = false;
    std::vector<Ref<Collider>> pending_colliders_;
    std::vector<Ref<RigidBody>> pending_bodies_;
    std::vector<ColliderState*> rehome_later_;   // found while syncing, placed after
    std::vector<Event> step_events_;
    struct ReceiverLists {
        std::vector<Ref<Behaviour>> a, b;
    };
    std::vector<std::unique_ptr<ReceiverLists>> receiver_lists_;  // for the reports being handed out
    std::size_t lists_in_use_ = 0;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    std::uint32_t layer_rows_[32];
    std::uint64_t bodies_version_ = 1;           // grows when a body comes or goes
    std::uint64_t next_serial_ = 1;
    std::uint64_t next_incarnation_ = 1;
    std::uint64_t step_count_ = 0;
};

/// Bullet's near callback: works out the contacts of an overlapping pair, except for a trigger
/// pair that nobody hears (see contact_reports.cpp).
void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

/// The Bullet world of the current World, or null.
BulletWorld* current_bullet_world();

}  // namespace furrow::physics_detail
