/*
 * Keeps an object's components, active state, place in the hierarchy and message delivery in step
 * with the index and the World. The object owns its components, with the transform created first.
 * set_active and reparent both end in refresh_active, which works out the effective state from the
 * object's own flag and its parent, then passes a change down the tree. Callbacks can change or
 * destroy objects midway, so the loops that run them first gather Refs and check each one before
 * use.
 */
#include "platform/game_object.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/object_index.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    // The transform does not go through add_component, so its owner is set by hand.
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    if (index_) index_->remove(*this);
    // Components go in reverse order of addition; the transform goes last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::set_name(std::string name) {
    name_ = std::move(name);
    // Told after the change, so the index sees the new name here and cannot read the old one from
    // the object.
    if (index_) index_->renamed(*this);
}

void GameObject::set_tag(std::string tag) {
    tag_ = std::move(tag);
    if (index_) index_->retagged(*this);
}

Component* GameObject::get_component(std::string_view type) const {
    // Matches the exact type name, not a base class; with duplicates, the one added first wins.
    for (const auto& c : components_)
        if (type == c->type_name()) return c.get();
    return nullptr;
}

Component* GameObject::add_component(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* c = component.get();
    components_.push_back(std::move(component));
    if (index_) index_->component_added(*c);
    if (World::exists()) World::current().hierarchy_changed(*this);
    // On an inactive object the behaviour waits: refresh_active activates it when the object
    // becomes active.
    if (auto* b = dynamic_cast<Behaviour*>(c); b && active_in_hierarchy_ && World::exists())
        World::current().behaviour_activated(*b);
    return c;
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    // The flag is kept even under an inactive parent. Setting true there changes nothing visible
    // yet, but takes effect once the parent becomes active.
    active_self_ = active;
    refresh_active(true);
}

void GameObject::refresh_active(bool notify) {
    // An object without a parent depends on its scene instead, and counts as inactive until that
    // scene is loaded.
    bool parent_active =
        transform_->parent() ? transform_->parent()->game_object().active_in_hierarchy_ : (scene_ && scene_->loaded());
    bool now = active_self_ && parent_active;
    // Stopping here is enough for the whole subtree, since children depend on this object only
    // through active_in_hierarchy_.
    if (now == active_in_hierarchy_) return;
    // Set before any callback runs, so callbacks read the new state.
    active_in_hierarchy_ = now;
    if (World::exists()) {
        World::current().hierarchy_changed(*this);
        for (const auto& c : components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) World::current().refresh_callbacks(*b);
    }
    Ref<GameObject> self(this);
    if (notify && World::exists()) {
        // Behaviours added or removed by a callback are seen by the next activation, not this one.
        std::vector<Ref<Behaviour>> behaviours;
        for (const auto& c : components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
        for (const Ref<Behaviour>& b : behaviours) {
            if (!self || self->active_in_hierarchy_ != now) return;  // a callback changed it again
            if (Behaviour* live = b.get()) {
                if (now)
                    World::current().behaviour_activated(*live);
                else
                    World::current().behaviour_deactivated(*live);
            }
        }
    }
    // A callback may have destroyed this object, so its members must not be touched before this
    // check.
    if (!self) return;
    std::vector<Ref<GameObject>> children;
    for (Transform* c : transform_->children()) children.emplace_back(&c->game_object());
    // A child that a callback moved elsewhere is skipped; reparent has already refreshed it under
    // its new parent.
    for (const Ref<GameObject>& c : children)
        if (GameObject* child = c.get(); child && child->transform().parent() == transform_)
            child->refresh_active(notify);
}

void GameObject::reparent(GameObject* parent) {
    Transform* old = transform_->parent_;
    // The old parent is reported while the link still exists; the object itself is reported after
    // it is attached.
    if (old && World::exists()) World::current().hierarchy_changed(old->game_object());
    if (old) {
        auto& siblings = old->children_;
        detail::erase_member(siblings, transform_);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        detail::erase_member(roots, this);
    }
    transform_->parent_ = parent ? parent->transform_ : nullptr;
    transform_->moved();
    if (parent) {
        // An object lives in its parent's scene: it goes when that scene is unloaded, and it
        // stays when that scene is kept.
        if (scene_ && parent->scene_ && scene_ != parent->scene_ && World::exists())
            World::current().move_to_scene(*this, *parent->scene_);
        parent->transform_->children_.push_back(transform_);
    } else if (scene_) {
        scene_->roots_.push_back(this);
    }
    if (World::exists()) World::current().hierarchy_changed(*this);
    refresh_active(true);
}

bool GameObject::call_receivers(std::string_view method, const Value& arg) {
    bool any = false;
    // Gathered before calling, because an operation may add or remove components and upset a loop
    // over components_.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        const TypeInfo* info = TypeRegistry::instance().find(b->type_name());
        if (info && info->find_method(method)) receivers.emplace_back(b);
    }
    for (const Ref<Behaviour>& r : receivers)
        if (Behaviour* b = r.get()) {
            any = true;
            call_method(*b, method, arg);
        }
    return any;
}

void GameObject::send_message(std::string_view method, const Value& arg) {
    if (!call_receivers(method, arg))
        log_error("message " + std::string(method) + " to '" + name_ + "' has no receiver");
}

void GameObject::broadcast_message(std::string_view method, const Value& arg) {
    std::vector<Ref<GameObject>> all;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.emplace_back(o);
        auto& kids = o->transform_->children();
        // Pushed in reverse so that the first child is popped first. For children A (with child
        // A1) and B, the order is this object, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
    bool any = false;
    // The call stands left of ||, so it still runs after an earlier object has answered.
    for (const Ref<GameObject>& r : all)
        if (GameObject* o = r.get()) any = o->call_receivers(method, arg) || any;
    if (!any) log_error("message " + std::string(method) + " to '" + name_ + "' and its children has no receiver");
}

}  // namespace furrow
