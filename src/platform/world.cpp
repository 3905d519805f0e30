/*
 * Owns the scenes and their objects and runs the frame. A frame advances the clock, starts new
 * behaviours, takes fixed physics steps, runs the frame callbacks with due calls and sequences
 * between them, and ends with queued destroys and scene loads. Queued destruction waits until then
 * so that callbacks do not pull objects from under a running pass. Behaviours sit in numbered
 * slots, which the list of unstarted ones and the callback bit sets refer to; a dead slot is
 * nulled first and closed up later. Scenes own objects through one list, while roots and children
 * are plain pointers.
 */
#include "platform/world.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "platform/engine_types.hpp"
#include "platform/json_fields.hpp"
#include "platform/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene_builder.hpp"
#include "platform/state_hash.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

World* World::current_ = nullptr;

namespace {
// Physics catches up at most this much scaled time in one frame, so a long stall does not
// turn into a burst of steps.
constexpr double kMaxPhysicsCatchUp = 1.0 / 3.0;
// Objects built per frame while a scene loads in the background.
constexpr std::size_t kAsyncObjectsPerFrame = 48;
}  // namespace

std::filesystem::path World::default_asset_dir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FURROW_ASSETS"); env && *env) return env;
    return FURROW_ASSET_DIR;
}

// The new world takes the place of any older one as the current world. When the current world is
// destroyed none is current, even if an older one is still alive.
World::World(std::filesystem::path asset_dir) : asset_dir_(std::move(asset_dir)) {
    register_engine_types();
    set_physics(std::make_unique<PhysicsWorld>());
    persistent_scene_ = std::make_unique<Scene>();
    persistent_scene_->name_ = "DontDestroyOnLoad";
    persistent_scene_->loaded_ = true;
    active_scene_ = std::make_unique<Scene>();
    active_scene_->loaded_ = true;
    staging_ = std::make_unique<Scene>();
    staging_->name_ = "(staging)";
    current_ = this;
}

World::~World() {
    // The teardown callbacks see this world, even when a newer one was made before this one went.
    World* newer = current_ == this ? nullptr : current_;
    current_ = this;
    // Half-built scenes go first, while the world their builders refer to is still whole.
    async_loads_.clear();
    // Everything goes with its callbacks, as on a scene change.
    unload(*active_scene_);
    unload(*persistent_scene_);
    unload(*staging_);
    // Closed only after the teardown callbacks, which may still want to store preferences.
    prefs_.close();
    current_ = newer;
}

World& World::current() {
    if (!current_) throw MissingObjectError("no world: the engine is not running");
    return *current_;
}

bool World::exists() { return current_ != nullptr; }

void World::set_physics(std::unique_ptr<PhysicsSystem> physics) { physics_ = std::move(physics); }

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::create_in(Scene& scene, std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* o = owned.get();
    // A child lives in its parent's scene, whichever scene was asked for.
    Scene& home = parent ? *parent->game_object().scene() : scene;
    adopt(home, std::move(owned));
    if (parent) {
        o->transform().parent_ = parent;
        parent->children_.push_back(&o->transform());
    } else {
        home.roots_.push_back(o);
    }
    hierarchy_changed(*o);
    o->refresh_active(true);
    return o;
}

GameObject* World::create(std::string name, Transform* parent) {
    return create_in(*active_scene_, std::move(name), parent);
}

// Moves ownership of the object and everything below it. Parent links and the scenes' root lists
// are left to the caller, which must mend them on both sides.
void World::move_to_scene(GameObject& object, Scene& scene) {
    if (object.scene_ == &scene) return;
    adopt(scene, release(object));
    for (Transform* c : object.transform().children()) move_to_scene(c->game_object(), scene);
}

void World::place(GameObject* root, Scene& scene, Transform* parent) {
    Scene& target = parent ? *parent->game_object().scene() : scene;
    // Meant for a hierarchy that has no parent yet: it is taken off its scene's root list here,
    // but an old parent's list of children would not be touched. This has to come before the move,
    // which changes scene_.
    if (!root->transform().parent()) {
        auto& roots = root->scene_->roots_;
        detail::erase_member(roots, root);
    }
    move_to_scene(*root, target);
    if (parent) {
        root->transform().parent_ = parent;
        root->transform().moved();
        parent->children_.push_back(&root->transform());
    } else {
        target.roots_.push_back(root);
    }
    hierarchy_changed(*root);
    // The active state is worked out last, when the object is already linked into its scene and
    // under its parent.
    root->refresh_active(true);
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = clone_hierarchy(*this, original);
    if (!copy) return nullptr;
    place(copy, *active_scene_, parent);
    return copy;
}

GameObject* World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    GameObject* copy = clone_hierarchy(*this, original);
    if (!copy) return nullptr;
    // Set before placing, so a copy without a parent already has its pose when its active state is
    // refreshed.
    copy->transform().set_local_position(position);
    copy->transform().set_local_rotation(rotation);
    // The pose is a world pose: keep it when the copy goes under its parent.
    if (parent) {
        Vec3 p = position;
        Quat q = rotation;
        place(copy, *active_scene_, parent);
        copy->transform().set_position_and_rotation(p, q);
    } else {
        place(copy, *active_scene_, nullptr);
    }
    return copy;
}

void World::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // Keeps the id and not the pointer, since the object may be gone by the time the delay has
        // run out.
        delayed_destroys_.push_back({object->id(), time_.time, time_.time + delay});
        return;
    }
    // The mark is set at once, but the object stays alive until the end of the frame, when the
    // queue is worked through.
    object->pending_destroy_ = true;
    destroy_queue_.push_back(object->id());
}

void World::destroy(Component* component, float delay) {
    if (!component) return;
    // Hierarchy links run through the Transform, so it can go only together with its object.
    if (dynamic_cast<Transform*>(component)) {
        log_error("a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    if (delay > 0.0f)
        delayed_destroys_.push_back({component->id(), time_.time, time_.time + delay});
    else
        destroy_queue_.push_back(component->id());
}

void World::destroy_now(Component* component) {
    if (!component || dynamic_cast<Transform*>(component)) return;
    GameObject& owner = component->game_object();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enable_called_) {
            // Cleared before the callback, so that a nested disable or destroy does not call
            // on_disable a second time. A behaviour that was not enabled gets no on_disable, and
            // one that was not loaded gets no on_destroy.
            b->enable_called_ = false;
            guard(*b, "on_disable", [&] { b->on_disable(); });
        }
        if (b->loaded_) guard(*b, "on_destroy", [&] { b->on_destroy(); });
        if (b->slot_ >= 0) {
            stop_listening(static_cast<std::size_t>(b->slot_));
            // The slot is emptied and not erased, because a pass over the behaviours may be
            // running and the slot numbers after this one must stay as they are.
            behaviours_[static_cast<std::size_t>(b->slot_)] = nullptr;
            ++dead_behaviours_;
            b->slot_ = -1;
        }
    }
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    // Stamped and taken out of the index while the component still exists, so caches of plain
    // pointers kept by objects above notice the change.
    hierarchy_changed(owner);
    if (owner.index_) owner.index_->component_removed(*component);
    list.erase(it);
}

void World::destroy_now(GameObject* object) {
    if (!object) return;
    // Each callback below may destroy this object or its relatives. Weak references are held
    // throughout, and the work stops as soon as the object turns out to be gone.
    Ref<GameObject> self(object);
    object->pending_destroy_ = true;
    if (physics_) physics_->forget(*object);
    // Disable first, then children go, then this object's destroy callbacks.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : object->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    for (const Ref<Behaviour>& r : behaviours)
        if (Behaviour* b = r.get(); b && b->enable_called_) {
            b->enable_called_ = false;
            guard(*b, "on_disable", [&] { b->on_disable(); });
        }
    if (!self) return;
    // Copied first, since destroying a child takes it out of the list being walked.
    std::vector<Ref<GameObject>> children;
    for (Transform* c : object->transform().children()) children.emplace_back(&c->game_object());
    for (const Ref<GameObject>& c : children) destroy_now(c.get());
    if (!self) return;
    for (const Ref<Behaviour>& r : behaviours)
        if (Behaviour* b = r.get()) {
            if (b->loaded_) guard(*b, "on_destroy", [&] { b->on_destroy(); });
            // Timed sequences go with their behaviour, before the slot is given up.
            b->sequences_.clear();
            if (b->slot_ >= 0) {
                stop_listening(static_cast<std::size_t>(b->slot_));
                behaviours_[static_cast<std::size_t>(b->slot_)] = nullptr;
                ++dead_behaviours_;
                b->slot_ = -1;
            }
        }
    if (!self) return;
    remove_object(*object);
}

void World::remove_object(GameObject& object) {
    // Children that a destroy callback added late go too.
    while (!object.transform().children().empty()) destroy_now(&object.transform().children().back()->game_object());
    Scene& scene = *object.scene_;
    // Stamped while the parent link still stands; after the unlinking below, the former parents
    // could no longer be reached from here.
    hierarchy_changed(object);
    if (Transform* p = object.transform().parent_) {
        auto& siblings = p->children_;
        detail::erase_member(siblings, &object.transform());
        object.transform().parent_ = nullptr;
        object.transform().moved();
    } else {
        detail::erase_member(scene.roots_, &object);
    }
    // Ownership ends here: the object is freed when this function returns, after the links to it
    // have been cut.
    std::unique_ptr<GameObject> doomed = release(object);
}

void World::adopt(Scene& scene, std::unique_ptr<GameObject> object) {
    hierarchy_changed(*object);
    // Indexed once, on entering its first scene; later moves between scenes keep the entry.
    if (!object->index_) {
        object->index_ = &index_;
        index_.add(*object);
    }
    object->scene_ = &scene;
    // The object remembers its place in the owning list, so release can take it out without a
    // search.
    object->scene_slot_ = scene.objects_.size();
    scene.objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::release(GameObject& object) {
    hierarchy_changed(object);
    auto& list = object.scene_->objects_;
    std::size_t slot = object.scene_slot_;
    std::unique_ptr<GameObject> owned = std::move(list[slot]);
    // The last object fills the gap: releasing slot 1 of five moves slot 4 into it and renumbers
    // that object. The order of this list therefore means nothing; visiting order comes from the
    // roots and children.
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->scene_slot_ = slot;
    }
    list.pop_back();
    return owned;
}

// Gives the object and all its parents one fresh version number. A cache that remembers the number
// of the object at its top can tell with a single comparison whether anything below has changed.
// Call it before cutting a parent link to reach the old parents, and after making one to reach the
// new.
void World::hierarchy_changed(GameObject& at) {
    ++hierarchy_version_;
    for (Transform* t = &at.transform(); t; t = t->parent()) t->game_object().changed_below_ = hierarchy_version_;
}

void World::dont_destroy_on_load(GameObject* object) {
    if (!object) return;
    // The whole hierarchy is kept, from the root down, even when a child is passed in. One that is
    // already persistent is left as it is, without a warning.
    GameObject* root = &object->transform().root().game_object();
    if (root->scene_ == persistent_scene_.get() || !root->scene_->loaded_) {
        if (!root->scene_->loaded_)
            log_warning("dont_destroy_on_load: '" + root->name() + "' is not in a loaded scene");
        return;
    }
    // Taken off the old root list before the move, which points scene_ at the persistent scene.
    auto& roots = root->scene_->roots_;
    detail::erase_member(roots, root);
    move_to_scene(*root, *persistent_scene_);
    persistent_scene_->roots_.push_back(root);
}

// ---- lookups ---------------------------------------------------------------------------------

// The order of visits_before for sorting many objects: each object's place in it is worked out
// once (its scene, then its place among its siblings on each level from its root down, compared
// as lists), the places among siblings once for each parent met.
class World::VisitOrder {
public:
    explicit VisitOrder(const World& world) : world_(world) {}

    // Both keys are references into the map; they hold because an unordered_map keeps references
    // to its elements valid when it grows.
    bool before(const GameObject& a, const GameObject& b) { return key(a) < key(b); }

private:
    // The second child of the first root in the active scene gets 0, 0, 1. Its parent's key 0, 0
    // is a prefix of that and so compares as smaller, which puts parents before children.
    const std::vector<std::size_t>& key(const GameObject& o) {
        auto [it, added] = keys_.try_emplace(&o);
        if (!added) return it->second;
        std::vector<std::size_t>& key = it->second;
        for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(place(*t));
        key.push_back(o.scene_ == world_.active_scene_.get() ? 0 : 1);
        std::reverse(key.begin(), key.end());
        return key;
    }
    // The position in the parent's children (or the scene's roots); their count when missing.
    std::size_t place(const Transform& t) {
        if (auto it = places_.find(&t); it != places_.end()) return it->second;
        std::size_t count = 0;
        if (const Transform* parent = t.parent()) {
            for (const Transform* c : parent->children()) places_.try_emplace(c, count++);
        } else {
            for (const GameObject* r : t.game_object().scene_->roots_) places_.try_emplace(&r->transform(), count++);
        }
        auto [it, added] = places_.try_emplace(&t, count);
        return it->second;
    }

    const World& world_;
    // These caches are right only while the hierarchy stands still, so a new order is made for
    // each sort.
    std::unordered_map<const GameObject*, std::vector<std::size_t>> keys_;
    std::unordered_map<const Transform*, std::size_t> places_;
};


void World::each_object(const std::function<void(GameObject&)>& fn, bool include_inactive) const {
    std::vector<GameObject*> stack;
    for (Scene* scene : {active_scene_.get(), persistent_scene_.get()}) {
        // Pushed in reverse so that the first root, and below it the first child, comes off the
        // stack first. Children are read after the call, so those that the call adds are visited
        // as well.
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping an inactive object also skips everything below it.
            if (!include_inactive && !o->active_in_hierarchy()) continue;
            fn(*o);
            auto& kids = o->transform().children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(&(*k)->game_object());
        }
    }
}

GameObject* World::find_path(std::string_view path, bool include_inactive) const {
    // "Farm/Barn/Door" splits into the root name "Farm" and the rest "Barn/Door".
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    auto target = [&](const GameObject& root) -> GameObject* {
        if (root.transform().parent()) return nullptr;
        Transform* t = rest.empty() ? &root.transform() : root.transform().find(rest);
        return t && (include_inactive || t->game_object().active_in_hierarchy()) ? &t->game_object() : nullptr;
    };
    // Several roots may share the name; only those under which the rest of the path leads to an
    // acceptable object are considered.
    GameObject* root =
        first_of(index_.named(first), Among::any, [&](const GameObject& o) { return target(o) != nullptr; });
    return root ? target(*root) : nullptr;
}

GameObject* World::find(std::string_view name) const {
    // A name with a slash is a path from a root, and one leading slash is dropped. A plain name
    // matches an active object at any depth.
    if (name.find('/') != std::string_view::npos) {
        if (name.front() == '/') name.remove_prefix(1);
        return find_path(name, false);
    }
    return first_of(index_.named(name), Among::active);
}

GameObject* World::find_with_tag(std::string_view tag) const { return first_of(index_.tagged(tag), Among::active); }

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : index_.tagged(tag))
        if (sees(*o, Among::active)) out.push_back(o);
    VisitOrder order(*this);
    std::sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) { return order.before(*a, *b); });
    return out;
}

bool World::sees(const GameObject& object, Among among) const {
    // Objects in other scenes, such as one still being built in the background, stay hidden from
    // lookups.
    if (object.scene_ != active_scene_.get() && object.scene_ != persistent_scene_.get()) return false;
    if (among != Among::active) return true;
    // each_object passes over everything below an inactive object, even while a callback runs
    // before the flags below it are brought up to date.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->game_object().active_in_hierarchy()) return false;
    return true;
}

namespace {

int depth_of(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}

template <class T>
std::size_t position_in(const std::vector<T*>& list, const T* member) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), member) - list.begin());
}

std::size_t position_on_object(const Component& c) {
    const auto& list = c.game_object().components();
    return static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }) - list.begin());
}

}  // namespace

// Compares two objects in visiting order without building lists: the deeper one is lifted to the
// other's depth, then both climb until they are siblings, whose positions decide.
bool World::visits_before(const GameObject& a, const GameObject& b) const {
    if (&a == &b) return false;
    if (a.scene_ != b.scene_) return a.scene_ == active_scene_.get();
    const Transform* x = &a.transform();
    const Transform* y = &b.transform();
    const int depth_a = depth_of(x), depth_b = depth_of(y);
    for (int d = depth_a; d > depth_b; --d) x = x->parent();
    for (int d = depth_b; d > depth_a; --d) y = y->parent();
    if (x == y) return depth_a < depth_b;  // one holds the other: the parent comes first
    // Two roots both have a null parent, so the climb ends there at the latest.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (const Transform* parent = x->parent())
        return position_in(parent->children(), x) < position_in(parent->children(), y);
    const auto& roots = a.scene_->roots_;
    return position_in(roots, &x->game_object()) < position_in(roots, &y->game_object());
}

Component* World::first_component(const std::vector<Component*>& candidates, Among among) const {
    Component* best = nullptr;
    for (Component* c : candidates) {
        const GameObject& o = c->game_object();
        if (!sees(o, among)) continue;
        if (!best) {
            best = c;
            continue;
        }
        const GameObject& b = best->game_object();
        // On one object the order of its components decides. Otherwise, when active ones are
        // preferred, an active object beats an inactive one, and visiting order settles the rest.
        bool better = &o == &b ? position_on_object(*c) < position_on_object(*best)
                      : among == Among::active_first && o.active_in_hierarchy() != b.active_in_hierarchy()
                          ? o.active_in_hierarchy()
                          : visits_before(o, b);
        if (better) best = c;
    }
    return best;
}

std::vector<Component*> World::active_components(const std::vector<Component*>& candidates) const {
    std::vector<Component*> out;
    for (Component* c : candidates)
        if (sees(c->game_object(), Among::active)) out.push_back(c);
    // A sort compares the same objects many times, so their cached keys are used here and not
    // visits_before, which would climb the hierarchy on each comparison.
    VisitOrder order(*this);
    std::sort(out.begin(), out.end(), [&](const Component* a, const Component* b) {
        const GameObject& x = a->game_object();
        const GameObject& y = b->game_object();
        return &x == &y ? position_on_object(*a) < position_on_object(*b) : order.before(x, y);
    });
    return out;
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::report_callback_error(Behaviour& b, std::string_view callback, const char* what) {
    log_error(b.game_object().name() + "." + b.type_name() + "." + std::string(callback) + ": " + what);
}

void World::behaviour_activated(Behaviour& b) {
    Ref<Behaviour> self(&b);
    if (!b.loaded_) {
        b.loaded_ = true;
        b.slot_ = static_cast<int>(behaviours_.size());
        // Each word of the bit sets covers 64 slots, so slot 0, 64, 128 and so on needs a new word
        // before it can be marked.
        if (behaviours_.size() % 64 == 0)
            for (auto& bits : listening_) bits.push_back(0);
        unstarted_.push_back(behaviours_.size());
        behaviours_.push_back(&b);
        guard(b, "on_load", [&] { b.on_load(); });
        // on_load may have destroyed the behaviour. It may also have switched it off, which is why
        // its state is read afresh below.
        if (!self) return;
    }
    if (b.enabled_ && !b.enable_called_ && b.game_object().active_in_hierarchy()) {
        // Set before the call, so a nested activation does not enable it twice, and switching it
        // off from inside on_enable still brings its on_disable.
        b.enable_called_ = true;
        guard(b, "on_enable", [&] { b.on_enable(); });
    }
}

void World::behaviour_deactivated(Behaviour& b) {
    if (!b.game_object().active_in_hierarchy()) b.sequences_.clear();  // sequences stop with their object
    if (b.enable_called_) {
        b.enable_called_ = false;
        guard(b, "on_disable", [&] { b.on_disable(); });
    }
}

std::size_t World::behaviour_count() const { return behaviours_.size() - dead_behaviours_; }

// Brings the behaviour's bits in line with its state. A bit is set only while it is started,
// enabled, active in the hierarchy and has that callback; slot 70, for instance, is bit 6 of word
// 1. Call it after a change to any of these, or the passes will skip or call it wrongly.
void World::refresh_callbacks(Behaviour& b) {
    if (b.slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(b.slot_);
    const bool live = b.started_ && b.enabled_ && b.game_object().active_in_hierarchy();
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    for (std::size_t k = 0; k < listening_.size(); ++k) {
        std::uint64_t& word = listening_[k][slot / 64];
        if (live && b.has_callback(static_cast<Callback>(k)))
            word |= bit;
        else
            word &= ~bit;
    }
}

void World::stop_listening(std::size_t slot) {
    for (auto& bits : listening_) bits[slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
}

void World::lacks_callback(Behaviour& b, Callback callback) {
    b.lacks(callback);
    refresh_callbacks(b);
}

template <class F>
void World::each_listening(Callback callback, std::size_t count, std::string_view name, F&& fn) {
    const std::vector<std::uint64_t>& bits = listening_[static_cast<std::size_t>(callback)];
    for (std::size_t i = 0; i < count;) {
        // The word is read again after every call: a callback may switch any behaviour on or off.
        const std::uint64_t rest = bits[i / 64] >> (i % 64);
        if (rest == 0) {
            i = (i / 64 + 1) * 64;
            continue;
        }
        // Jumps to the next set bit. With i at 3 and bits 2 and 9 set, the shifted word has its
        // lowest bit at 6, so i becomes 9.
        i += static_cast<std::size_t>(std::countr_zero(rest));
        // The last word may hold bits of behaviours loaded since the pass began; they wait for the
        // next one.
        if (i >= count) break;
        Behaviour* b = behaviours_[i];
        guard(*b, name, [&] { fn(*b); });
        ++i;
    }
}

// Behaviours that start now are the ones not started yet in the slots there were when it began,
// as a pass over every slot would find them.
void World::run_first_frames() {
    const std::size_t pending = unstarted_.size();
    bool any = false;
    for (std::size_t k = 0; k < pending; ++k) {
        Behaviour* b = behaviours_[unstarted_[k]];
        // A disabled or inactive behaviour stays on the list until some later pass finds it
        // running. The list is read by index, since on_first_frame can load behaviours and so
        // lengthen it.
        if (b && !b->started_ && b->enabled_ && b->game_object().active_in_hierarchy()) {
            b->started_ = true;
            any = true;
            // Its callbacks are switched on before on_first_frame runs, so it can take part in
            // passes that follow in the same frame.
            refresh_callbacks(*b);
            guard(*b, "on_first_frame", [&] { b->on_first_frame(); });
        }
    }
    if (any || pending != unstarted_.size())
        std::erase_if(unstarted_, [&](std::size_t slot) { return !behaviours_[slot] || behaviours_[slot]->started_; });
}

void World::run_physics(float dt) {
    physics_accumulator_ = std::min(physics_accumulator_ + dt, kMaxPhysicsCatchUp);
    float frame_dt = time_.delta_time;
    // With a 0.02 s step, a 0.05 s frame takes two steps and carries 0.01 s over. The small
    // tolerance lets a remainder that rounding left just short of a step count as whole; the
    // slightly negative rest is set to zero after the loop.
    while (physics_accumulator_ + 1e-9 >= Time::kFixedStep) {
        physics_accumulator_ -= Time::kFixedStep;
        time_.in_physics_step = true;
        // Callbacks in the step read the fixed step as their delta time; the frame's own value is
        // put back after the loop.
        time_.delta_time = Time::kFixedStep;
        run_first_frames();
        // Runs before the physics system steps, so forces added in these callbacks count in the
        // same step.
        each_listening(Callback::physics_step, behaviours_.size(), "on_physics_step",
                       [](Behaviour& b) { b.on_physics_step(); });
        if (physics_) physics_->step(Time::kFixedStep);
        time_.in_physics_step = false;
    }
    if (physics_accumulator_ < 0.0) physics_accumulator_ = 0.0;
    time_.delta_time = frame_dt;
}

void World::schedule_invoke(Behaviour& b, std::string_view method, float delay, float rate) {
    const TypeInfo* info = TypeRegistry::instance().find(b.type_name());
    // An unknown method is reported when it is scheduled, where the caller can still be found, and
    // not when it falls due.
    if (!info || !info->find_method(method)) {
        log_error("invoke: " + std::string(b.type_name()) + " has no operation '" + std::string(method) + "'");
        return;
    }
    invokes_.push_back({Ref<Behaviour>(&b), std::string(method), time_.time, time_.time + std::max(0.0f, delay), rate});
}

// Matching entries only lose their target and are erased later by run_due, because this may be
// called from one of the calls it is making. An empty method name cancels all of the behaviour's
// calls.
void World::cancel_invokes(const Behaviour& b, std::string_view method) {
    for (Invoke& inv : invokes_)
        if (inv.target.id() == b.id() && (method.empty() || inv.method == method)) inv.target.reset();
}

bool World::has_invoke(const Behaviour& b, std::string_view method) const {
    for (const Invoke& inv : invokes_)
        if (inv.target.id() == b.id() && inv.target && (method.empty() || inv.method == method)) return true;
    return false;
}

void World::watch_sequences(Behaviour& b) { sequence_owners_.emplace_back(&b); }

void World::run_due() {
    // Delayed and repeating calls.
    std::size_t n = invokes_.size();
    // Only entries present at the start are considered; a call scheduled by another one waits for
    // the next frame. Target and method are copied because such an addition may move the list's
    // storage.
    for (std::size_t i = 0; i < n; ++i) {
        if (!invokes_[i].target || !time_reached(time_.time, invokes_[i].start, invokes_[i].due)) continue;
        Ref<Behaviour> target = invokes_[i].target;
        std::string method = invokes_[i].method;
        // A repeat counts on from its due time and not from now, so lateness does not build up:
        // due at 2.0 with a rate of 0.5, it is next due at 2.5 even if it ran at 2.1. It runs at
        // most once a frame.
        if (invokes_[i].rate > 0.0f)
            invokes_[i].due += invokes_[i].rate;
        else
            invokes_[i].target.reset();
        if (Behaviour* b = target.get()) call_method(*b, method);
    }
    std::erase_if(invokes_, [](const Invoke& inv) { return !inv.target; });

    // Timed sequences.
    std::size_t m = sequence_owners_.size();
    for (std::size_t i = 0; i < m; ++i) {
        Ref<Behaviour> owner = sequence_owners_[i];
        Behaviour* b = owner.get();
        if (!b) continue;
        // The size is read again on each round, so a sequence started by another is looked at in
        // the same pass. Finished ones are erased only after the loop, to keep the indexes steady.
        for (std::size_t k = 0; k < b->sequences_.size(); ++k) {
            if (!b->sequences_[k].due(time_.time, time_.frame_count)) continue;
            b->sequences_[k].resume();
            if (!owner) break;  // the sequence destroyed its own object
        }
        if (owner) std::erase_if(owner->sequences_, [](const Sequence& s) { return s.done(); });
    }
    std::erase_if(sequence_owners_, [](const Ref<Behaviour>& r) { return !r || r->sequences_.empty(); });
}

// Closes the gaps that dead behaviours left, keeping the order: A, empty, B becomes A, B, and B
// moves from slot 2 to 1. Slot numbers change, so the unstarted list and the bit sets are rebuilt;
// it must not run during a pass over the slots.
void World::compact_behaviours() {
    if (dead_behaviours_ == 0) return;
    std::size_t w = 0;
    unstarted_.clear();
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]) {
            b->slot_ = static_cast<int>(w);
            if (!b->started_) unstarted_.push_back(w);
            behaviours_[w++] = b;
        }
    behaviours_.resize(w);
    dead_behaviours_ = 0;
    for (auto& bits : listening_) bits.assign((w + 63) / 64, 0);
    for (Behaviour* b : behaviours_) refresh_callbacks(*b);
}

// ---- the frame ---------------------------------------------------------------------------------

void World::frame(float real_seconds) {
    time_.unscaled_delta_time = real_seconds;
    time_.real_time += real_seconds;
    time_.delta_time = real_seconds * time_.time_scale;
    time_.time += time_.delta_time;
    // The first frame is taken whole; after that a fifth of each new value is blended in, so 0.020
    // followed by a 0.030 s frame gives 0.022. The count goes up afterwards so that the first
    // frame is still recognised here.
    time_.smooth_delta_time =
        time_.frame_count == 0 ? time_.delta_time : time_.smooth_delta_time * 0.8f + time_.delta_time * 0.2f;
    ++time_.frame_count;
    input_.begin_frame(time_.frame_count);
    run_posted();

    run_first_frames();
    if (measure_physics_) {
        const auto physics_start = std::chrono::steady_clock::now();
        run_physics(time_.delta_time);
        physics_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - physics_start).count();
    } else {
        run_physics(time_.delta_time);
    }
    // Behaviours loaded during the physics steps start here, in time for this frame's on_frame.
    run_first_frames();
    each_listening(Callback::frame, behaviours_.size(), "on_frame", [](Behaviour& b) { b.on_frame(); });
    run_due();
    each_listening(Callback::after_frame, behaviours_.size(), "on_after_frame", [](Behaviour& b) { b.on_after_frame(); });
    if (render_hook_) render_hook_();
    end_of_frame();
    prefs_.tick(time_.real_time);
}

void World::post(Behaviour& owner, std::function<void()> fn) {
    // Held with a weak reference to its owner, so the call is dropped if the owner is gone by
    // then.
    posted_.push_back({Ref<Behaviour>(&owner), std::move(fn)});
}

// What a posted call posts runs in the next frame.
void World::run_posted() {
    std::vector<Posted> due = std::exchange(posted_, {});
    for (Posted& p : due)
        if (Behaviour* b = p.owner.get()) guard(*b, "posted call", p.fn);
}

void World::application_pause(bool paused) {
    // Works on a copy, since a callback may load or destroy behaviours; emptied slots and those
    // destroyed meanwhile are passed over.
    std::vector<Ref<Behaviour>> all(behaviours_.begin(), behaviours_.end());
    for (const Ref<Behaviour>& ref : all)
        if (Behaviour* b = ref.get(); b && b->enabled_ && b->game_object().active_in_hierarchy())
            guard(*b, "on_application_pause", [&] { b->on_application_pause(paused); });
}

void World::end_of_frame() {
    for (DelayedDestroy& d : delayed_destroys_)
        if (time_reached(time_.time, d.start, d.due)) {
            // Moves to the same queue as immediate requests; the emptied target marks the entry
            // for erasing.
            destroy_queue_.push_back(d.target);
            d.target = {};
        }
    std::erase_if(delayed_destroys_, [](const DelayedDestroy& d) { return d.target.index == 0; });
    // Destroying may queue more; those go in the same pass.
    for (std::size_t i = 0; i < destroy_queue_.size(); ++i) {
        Object* o = ObjectDb::get(destroy_queue_[i]);
        if (auto* go = dynamic_cast<GameObject*>(o))
            destroy_now(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            destroy_now(c);
    }
    destroy_queue_.clear();
    // The frame's passes are over, so slots can be renumbered.
    compact_behaviours();

    if (!pending_load_.empty()) {
        // The request is cleared before the switch, so a callback in the new scene can ask for
        // another load, which then happens at the end of a later frame.
        std::string name = std::move(pending_load_);
        pending_load_.clear();
        SceneBuilder builder(*this, name, scene_file(name));
        std::string error;
        // The new scene is built completely before the old one is given up; on failure the active
        // scene simply stays.
        if (!builder.build_all(error)) {
            scene_load_failed(std::move(error));
        } else {
            switch_to(builder.take_scene());
        }
    }
    advance_async();
}

// ---- scenes ------------------------------------------------------------------------------------

std::filesystem::path World::scene_file(std::string_view name) const {
    return asset_dir_ / "scenes" / (std::string(name) + ".json");
}

bool World::has_scene(std::string_view name) const {
    // Separators and ".." are refused so that a name can only mean a file directly in the scenes
    // folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(scene_file(name), ec);
}

void World::load_scene(std::string name) {
    if (!has_scene(name)) {
        log_error("Scene '" + name + "' couldn't be loaded because it is not in the build");
        return;
    }
    // Only noted here and carried out at the end of the frame; a second request before then
    // replaces the first.
    pending_load_ = std::move(name);
}

std::shared_ptr<AsyncLoad> World::load_scene_async(std::string name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    if (!has_scene(name)) {
        log_error("Scene '" + name + "' couldn't be loaded because it is not in the build");
        // The caller gets an operation marked as failed and not a null pointer, so it can be
        // polled like any other.
        op->failed = true;
        return op;
    }
    async_loads_.push_back({op, std::make_unique<SceneBuilder>(*this, name, scene_file(name))});
    return op;
}

void World::scene_load_failed(std::string error) {
    log_error(error);
    ++failed_scene_loads_;
    last_scene_load_error_ = std::move(error);
}

bool World::loading() const { return !pending_load_.empty() || !async_loads_.empty(); }

void World::advance_async() {
    if (async_loads_.empty()) return;
    // Background loads run one at a time, in the order they were asked for.
    PendingAsync& p = async_loads_.front();
    std::string error;
    if (!p.builder->finished()) {
        if (!p.builder->step(kAsyncObjectsPerFrame, error)) {
            scene_load_failed(std::move(error));
            p.op->failed = true;
            async_loads_.erase(async_loads_.begin());
            return;
        }
        // Building fills the first nine tenths, so a half-built scene reads 0.45; the last tenth
        // comes when the scene has been switched in.
        p.op->progress = 0.9f * p.builder->progress();
        return;
    }
    p.op->progress = 0.9f;
    // A finished scene waits here until its activation is allowed, and later loads wait behind it.
    if (!p.op->allow_scene_activation) return;
    // Everything still needed is taken out and the entry erased before the switch. Callbacks in
    // the switch may start new loads, which would change the list that p refers to.
    std::shared_ptr<AsyncLoad> op = p.op;
    std::unique_ptr<Scene> scene = p.builder->take_scene();
    async_loads_.erase(async_loads_.begin());
    switch_to(std::move(scene));
    op->progress = 1.0f;
    op->is_done = true;
}

void World::unload(Scene& scene) {
    if (physics_) physics_->scene_unloading(scene);
    // What destroy callbacks create in this scene meanwhile never starts, and goes too.
    scene.loaded_ = false;
    while (!scene.roots_.empty()) {
        // Destroying a root changes the root list, and may destroy other roots too, so each round
        // works on a copy of weak references and repeats until no root is left.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* r : scene.roots_) roots.emplace_back(r);
        for (const Ref<GameObject>& r : roots) destroy_now(r.get());
    }
    scene.objects_.clear();
    scene.roots_.clear();
}

bool World::switch_to(std::unique_ptr<Scene> scene) {
    // The old scene is torn down while it is still the active one, so its callbacks can look up
    // what remains of it.
    unload(*active_scene_);
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return !i.target; }),
                   invokes_.end());
    compact_behaviours();
    active_scene_ = std::move(scene);
    active_scene_->loaded_ = true;
    // Waking one root may destroy another, hence the weak references here as well. The scene is
    // marked loaded before any of them wakes.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : active_scene_->roots_) roots.emplace_back(r);
    for (const Ref<GameObject>& r : roots)
        if (GameObject* o = r.get()) o->refresh_active(true);
    log_info("scene loaded: " + active_scene_->name_);
    return true;
}

std::uint64_t World::state_hash() const { return compute_state_hash(*this); }

}  // namespace furrow
