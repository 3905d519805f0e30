#pragma once
// Scene objects: a name, a tag, an active flag, a transform, and the components they own.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/transform.hpp"
#include "platform/value.hpp"

namespace furrow {

class ObjectIndex;
class Scene;
class World;

class GameObject final : public Object {
public:
    static const char* static_type_name() { return "GameObject"; }
    const char* type_name() const override { return "GameObject"; }

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    /// The object's own flag.
    bool active_self() const { return active_self_; }
    /// Active in the scene: it and all its parents are active, and its scene is loaded.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Sets the own flag; behaviours below get their load/enable or disable callbacks.
    void set_active(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    // Components.
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    /// The first T on this object or a descendant (inactive ones only when asked).
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    /// The first component whose type name is `type`, or null.
    Component* get_component(std::string_view type) const;
    template <class T, class... Args>
    T* add_component(Args&&... args) {
        return static_cast<T*>(add_component(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Takes ownership; a behaviour added to an active object gets its load and enable callbacks.
    Component* add_component(std::unique_ptr<Component> component);
    /// Room for `count` components in all (the transform included), for a builder that knows.
    void reserve_components(std::size_t count) { components_.reserve(count); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named operation on every behaviour of this object that has it. No receiver at all
    /// is a logged error.
    void send_message(std::string_view method, const Value& arg = {});
    /// The same on this object and all its descendants.
    void broadcast_message(std::string_view method, const Value& arg = {});

    bool pending_destroy() const { return pending_destroy_; }
    /// The world's hierarchy version when this object or one below it last changed (created,
    /// destroyed, re-parented, activated or deactivated, a component gained or lost): what a
    /// behaviour found below the object stands while it stays.
    std::uint64_t changed_below() const { return changed_below_; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class ObjectIndex;
    void reparent(GameObject* parent);
    void refresh_active(bool notify);
    bool call_receivers(std::string_view method, const Value& arg);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool pending_destroy_ = false;
    std::uint64_t changed_below_ = 0;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::size_t scene_slot_ = 0;    // index in its scene's list of owned objects
    ObjectIndex* index_ = nullptr;  // the world's index, once the object is in a scene
    std::size_t name_slot_ = 0;     // its places in that index, and the lists they are in
    std::size_t tag_slot_ = 0;
    std::vector<GameObject*>* name_list_ = nullptr;
    std::vector<GameObject*>* tag_list_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return owner_->transform(); }

namespace detail {

/// Takes `item` out of a list of children or roots, which holds it once: found from the front
/// and the rest moved up in one go, so that siblings going front to back cost little each.
template <class T>
void erase_member(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace detail

template <class T>
T* GameObject::get_component() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->game_object().get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy_) return out;
    for (T* t : get_components<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->game_object().get_components_in_children<T>(include_inactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_component_in_parent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->game_object().get_component<T>()) return c;
    return nullptr;
}

namespace detail {

template <class T>
void RefFieldOf<T>::set_id(ObjectId id) {
    Object* o = ObjectDb::get(id);
    ref_ = Ref<T>(dynamic_cast<T*>(o));
}

template <class T>
GameObject* RefFieldOf<T>::target_object() const {
    T* t = ref_.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return t;
    else
        return &t->game_object();
}

template <class T>
bool RefFieldOf<T>::assign(GameObject* object) {
    if (!object) {
        ref_.reset();
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        ref_ = Ref<T>(object);
        return true;
    } else {
        T* c = object->get_component<T>();
        ref_ = Ref<T>(c);
        return c != nullptr;
    }
}

}  // namespace detail

}  // namespace furrow
