// Trigger and collision reports: which collider pairs touch after a Bullet step, and handing
// enter, stay and leave to the behaviours once the step is over.

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/game_object.hpp"
#include "platform/physics/bullet_world.hpp"
#include "platform/world.hpp"

namespace furrow::physics_detail {
namespace {

// The trigger callbacks each behaviour class is known to lack, a bit per kind (enter, stay,
// leave). A class lacks one once an object of it ran the default: that holds for every object of
// the class, also those that have not had that report yet.
std::uint8_t& trigger_lacks_of(const Behaviour& b) {
    static std::unordered_map<std::type_index, std::uint8_t> known;
    return known[std::type_index(typeid(b))];
}

constexpr BehaviourCallback kTriggerCallbacks[3] = {BehaviourCallback::trigger_enter, BehaviourCallback::trigger_stay,
                                                    BehaviourCallback::trigger_leave};

// The behaviours of an object that could take reports (not its physics parts), remembered until
// its component list changes (components are only ever appended, so its length and last entry
// tell).
const std::vector<Ref<Behaviour>>& receivers_of(GameObject& o, ReceiverCache& cache) {
    const auto& list = o.components();
    ObjectId last = list.empty() ? ObjectId{} : list.back()->id();
    if (cache.count == list.size() && cache.last == last) return cache.behaviours;
    cache.count = list.size();
    cache.last = last;
    cache.behaviours.clear();
    cache.class_lacks.clear();
    for (const auto& c : list)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !is_physics_part(*b)) {
            cache.behaviours.emplace_back(b);
            cache.class_lacks.push_back(&trigger_lacks_of(*b));
        }
    return cache.behaviours;
}

bool has_receivers(GameObject& o, ReceiverCache& cache) { return !receivers_of(o, cache).empty(); }

// The receivers whose class has the callback: the others' would do nothing.
void collect_receivers(GameObject& o, ReceiverCache& cache, BehaviourCallback callback,
                       std::vector<Ref<Behaviour>>& out) {
    for (const Ref<Behaviour>& r : receivers_of(o, cache))
        if (const Behaviour* b = r.get(); b && b->has_callback(callback)) out.push_back(r);
}

// Whether a behaviour of the object may take a trigger report: one whose class is not known to
// lack all three callbacks.
bool hears_triggers(GameObject& o, ReceiverCache& cache) {
    const std::vector<Ref<Behaviour>>& list = receivers_of(o, cache);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Behaviour* b = list[i].get();
        if (!b) continue;
        for (int kind = 0; kind < 3; ++kind)
            if (!(*cache.class_lacks[i] & (1u << kind)) && b->has_callback(kTriggerCallbacks[kind])) return true;
    }
    return false;
}

// Whether a trigger report about this collider would reach anyone: a behaviour on its object or
// on its body's.
bool heard_as_trigger(ColliderState& c) {
    GameObject& own = *c.owner;
    if (hears_triggers(own, c.receivers)) return true;
    return c.body && &c.body->rigid_body->game_object() != &own &&
           hears_triggers(c.body->rigid_body->game_object(), c.body->receivers);
}

// The collider a pair's Bullet object reports as, when the object is a single shape.
ColliderState* single_collider(const btCollisionObject* o) {
    Actor* a = actor_of(o);
    if (!a) return nullptr;
    if (a->kind == Actor::Kind::collider) return static_cast<ColliderState*>(a);
    auto* b = static_cast<BodyState*>(a);
    return b->compound || b->parts.empty() ? nullptr : b->parts.front();
}

// Box with box, and a primitive with a height field: the algorithms whose contact manifold
// is made with them and goes with them, however often they run.
bool manifold_lives_with_pair(const btCollisionShape* a, const btCollisionShape* b) {
    int ta = a->getShapeType(), tb = b->getShapeType();
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return true;
    if (ta == TERRAIN_SHAPE_PROXYTYPE) return b->isConvex();
    if (tb == TERRAIN_SHAPE_PROXYTYPE) return a->isConvex();
    return false;
}

Collision mirrored(const Collision& c, Collider* this_collider, Collider* other, GameObject* other_object, RigidBody* other_body) {
    Collision m;
    m.collider = other;
    m.game_object = other_object;
    m.rigid_body = other_body;
    m.this_collider = this_collider;
    m.relative_velocity = -c.relative_velocity;
    m.normal = -c.normal;
    m.contacts.reserve(c.contacts.size());
    for (const ContactPoint& p : c.contacts)
        m.contacts.push_back({p.point, -p.normal, p.separation, p.other_collider, p.this_collider});
    return m;
}

const char* callback_name(bool trigger, int kind) {
    static const char* const names[2][3] = {{"on_collision_enter", "on_collision_stay", "on_collision_leave"},
                                            {"on_trigger_enter", "on_trigger_stay", "on_trigger_leave"}};
    return names[trigger ? 1 : 0][kind];
}

BehaviourCallback callback_of(bool trigger, int kind) {
    using C = BehaviourCallback;
    static constexpr C callbacks[2][3] = {{C::collision_enter, C::collision_stay, C::collision_leave},
                                          {C::trigger_enter, C::trigger_stay, C::trigger_leave}};
    return callbacks[trigger ? 1 : 0][kind];
}

}  // namespace

// A trigger's contacts only decide its reports (Bullet does not push back, nor join it to an
// island). When no behaviour on either side takes trigger reports, working them out each step
// is wasted; the pair keeps its collision algorithm, made as Bullet makes it, so that Bullet's
// list of contact manifolds stays as it would be, but the algorithm does not run and the
// manifold stays empty. Only algorithms whose manifold lives as long as the pair qualify.
void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ColliderState* c0 = single_collider(o0);
    ColliderState* c1 = single_collider(o1);
    bool unheard = c0 && c1 && (c0->trigger || c1->trigger) &&
                   manifold_lives_with_pair(o0->getCollisionShape(), o1->getCollisionShape()) &&
                   !heard_as_trigger(*c0) && !heard_as_trigger(*c1);
    if (!unheard) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(o0, o1)) return;
    if (!pair.m_algorithm) {
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    if (!pair.m_algorithm) return;
    thread_local btManifoldArray manifolds;
    manifolds.resizeNoInitialize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
}

ColliderState* BulletWorld::collider_at(const btCollisionObject* o, int child) const {
    Actor* a = actor_of(o);
    if (!a) return nullptr;
    if (a->kind == Actor::Kind::collider) return static_cast<ColliderState*>(a);
    auto* b = static_cast<BodyState*>(a);
    if (b->parts.empty()) return nullptr;
    if (!b->compound) return b->parts.front();
    if (child < 0 || child >= static_cast<int>(b->parts.size())) return nullptr;
    return b->parts[static_cast<std::size_t>(child)];
}

void BulletWorld::collect_contacts(std::vector<Event>& events) {
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!actor_of(o0) || !actor_of(o1)) continue;
        Pair* pair = nullptr;
        const ColliderState* last0 = nullptr;
        const ColliderState* last1 = nullptr;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactOffset) continue;
            ColliderState* c0 = collider_at(o0, pt.m_index0);
            ColliderState* c1 = collider_at(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0 != last0 || c1 != last1) {
                pair = &touch(*c0, *c1);
                last0 = c0;
                last1 = c1;
            }
            if (pair->trigger) continue;
            // Bullet's normal points from body 1 toward body 0; ours from b toward a.
            Vec3 n = to_vec(pt.m_normalWorldOnB);
            if (pair->a != c0) n = -n;
            pair->points.push_back({to_vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), n, pt.getDistance(),
                                    pair->a->collider, pair->b->collider});
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.stamp == step_count_) {
            events.push_back({p.reported ? EventKind::stay : EventKind::enter, it->first, p.incarnation, {}, {}, {}, {}});
            ++it;
            continue;
        }
        if (p.reported)
            events.push_back({EventKind::leave, it->first, p.incarnation, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider),
                              Ref<RigidBody>(p.a->body ? p.a->body->rigid_body : nullptr),
                              Ref<RigidBody>(p.b->body ? p.b->body->rigid_body : nullptr)});
        --p.a->pairs;
        --p.b->pairs;
        it = pairs_.erase(it);
    }
}

BulletWorld::Pair& BulletWorld::touch(ColliderState& c0, ColliderState& c1) {
    ColliderState* a = &c0;
    ColliderState* b = &c1;
    if (a->serial > b->serial) std::swap(a, b);
    bool trigger = a->trigger || b->trigger;
    auto [it, inserted] = pairs_.try_emplace(PairKey{a->serial, b->serial, trigger});
    Pair& p = it->second;
    if (inserted) {
        p.a = a;
        p.b = b;
        p.trigger = trigger;
        p.incarnation = next_incarnation_++;
        ++a->pairs;
        ++b->pairs;
    }
    if (p.stamp != step_count_) {
        p.stamp = step_count_;
        p.points.clear();
    }
    return p;
}

// In collider creation order, so that the same scene gives the same order run after run.
void BulletWorld::dispatch(std::vector<Event>& events) {
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.key.a, x.key.b, x.key.trigger) < std::tie(y.key.a, y.key.b, y.key.trigger);
    });
    for (const Event& e : events) dispatch_event(e);
}

void BulletWorld::dispatch_event(const Event& e) {
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    RigidBody* ba = nullptr;
    RigidBody* bb = nullptr;
    const Pair* pair = nullptr;
    ReceiverCache* cache_a = nullptr;
    ReceiverCache* cache_b = nullptr;
    ReceiverCache* body_cache_a = nullptr;
    ReceiverCache* body_cache_b = nullptr;
    ReceiverCache gone_a, gone_b, gone_body_a, gone_body_b;  // a leave's colliders may have no state left
    bool want_a = false, want_b = false;
    if (e.kind != EventKind::leave) {
        auto it = pairs_.find(e.key);
        if (it == pairs_.end() || it->second.incarnation != e.incarnation) return;  // gone meanwhile
        Pair& p = it->second;
        if (e.kind == EventKind::enter) p.reported = true;
        pair = &p;
        ca = p.a->collider;
        cb = p.b->collider;
        ba = p.a->body ? p.a->body->rigid_body : nullptr;
        bb = p.b->body ? p.b->body->rigid_body : nullptr;
        cache_a = &p.a->receivers;
        cache_b = &p.b->receivers;
        body_cache_a = ba ? &p.a->body->receivers : nullptr;
        body_cache_b = bb ? &p.b->body->receivers : nullptr;
        want_a = has_receivers(ca->game_object(), *cache_a) ||
                 (ba && &ba->game_object() != &ca->game_object() && has_receivers(ba->game_object(), *body_cache_a));
        want_b = has_receivers(cb->game_object(), *cache_b) ||
                 (bb && &bb->game_object() != &cb->game_object() && has_receivers(bb->game_object(), *body_cache_b));
    } else {
        ca = e.a.get();
        cb = e.b.get();
        if (!ca || !cb) return;
        ba = e.body_a.get();
        bb = e.body_b.get();
        cache_a = &gone_a;
        cache_b = &gone_b;
        body_cache_a = &gone_body_a;
        body_cache_b = &gone_body_b;
        want_a = want_b = true;
    }
    if (!want_a && !want_b) return;

    int kind = static_cast<int>(e.kind);
    const BehaviourCallback callback = callback_of(e.key.trigger, kind);
    // Lists kept from report to report; a handler's own reports (a collider it switches off)
    // take the next ones.
    if (receiver_lists_.size() == lists_in_use_) receiver_lists_.push_back(std::make_unique<ReceiverLists>());
    ReceiverLists& lists = *receiver_lists_[lists_in_use_++];
    struct Release {
        std::size_t& in_use;
        ~Release() { --in_use; }
    } release{lists_in_use_};
    std::vector<Ref<Behaviour>>& to_a = lists.a;
    std::vector<Ref<Behaviour>>& to_b = lists.b;
    to_a.clear();
    to_b.clear();
    if (want_a) {
        collect_receivers(ca->game_object(), *cache_a, callback, to_a);
        if (ba && &ba->game_object() != &ca->game_object())
            collect_receivers(ba->game_object(), *body_cache_a, callback, to_a);
    }
    if (want_b) {
        collect_receivers(cb->game_object(), *cache_b, callback, to_b);
        if (bb && &bb->game_object() != &cb->game_object())
            collect_receivers(bb->game_object(), *body_cache_b, callback, to_b);
    }
    if (to_a.empty() && to_b.empty()) return;
    const char* name = callback_name(e.key.trigger, kind);
    Ref<Collider> ref_a(ca), ref_b(cb);

    if (e.key.trigger) {
        auto deliver = [&](std::vector<Ref<Behaviour>>& to, const Ref<Collider>& other) {
            for (const Ref<Behaviour>& r : to) {
                Collider* o = other.get();
                if (!o) return;
                Behaviour* b = r.get();
                if (!b) continue;
                World::current().guard(*b, name, [&] {
                    if (kind == 0)
                        b->on_trigger_enter(*o);
                    else if (kind == 1)
                        b->on_trigger_stay(*o);
                    else
                        b->on_trigger_leave(*o);
                });
                if (Behaviour* still = r.get(); still && !still->has_callback(callback))
                    trigger_lacks_of(*still) |= static_cast<std::uint8_t>(1u << kind);
            }
        };
        deliver(to_a, ref_b);
        deliver(to_b, ref_a);
        return;
    }

    // The report as a sees it; b's is its mirror.
    Collision seen_by_a;
    seen_by_a.collider = cb;
    seen_by_a.game_object = &cb->game_object();
    seen_by_a.rigid_body = bb;
    seen_by_a.this_collider = ca;
    if (pair) {
        Vec3 va = pair->a->body ? pair->a->body->velocity_before : Vec3(0.0f);
        Vec3 vb = pair->b->body ? pair->b->body->velocity_before : Vec3(0.0f);
        seen_by_a.relative_velocity = vb - va;
        seen_by_a.contacts = pair->points;
        Vec3 sum(0.0f);
        for (const ContactPoint& p : pair->points) sum += p.normal;
        if (glm::length(sum) > 1e-9f) seen_by_a.normal = glm::normalize(sum);
    }
    Collision seen_by_b = mirrored(seen_by_a, cb, ca, &ca->game_object(), ba);
    auto deliver = [&](std::vector<Ref<Behaviour>>& to, const Ref<Collider>& other, const Collision& c) {
        for (const Ref<Behaviour>& r : to) {
            if (!other.get()) return;
            Behaviour* b = r.get();
            if (!b) continue;
            World::current().guard(*b, name, [&] {
                if (kind == 0)
                    b->on_collision_enter(c);
                else if (kind == 1)
                    b->on_collision_stay(c);
                else
                    b->on_collision_leave(c);
            });
        }
    };
    deliver(to_a, ref_b, seen_by_a);
    deliver(to_b, ref_a, seen_by_b);
}

}  // namespace furrow::physics_detail
