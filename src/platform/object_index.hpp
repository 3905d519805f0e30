#pragma once
// The world's index of its objects by name and tag, and of their components by type, kept up to
// date as objects are built, renamed, retagged and destroyed and as components come and go. The
// world's lookups read it instead of walking the scene, so a lookup made every frame costs a hash
// probe and a look at the few objects that match.

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace furrow {

class Component;
class GameObject;

class ObjectIndex {
public:
    ObjectIndex() = default;
    ObjectIndex(const ObjectIndex&) = delete;
    ObjectIndex& operator=(const ObjectIndex&) = delete;

    /// An object and its components join; it leaves by itself when it is destroyed.
    void add(GameObject& object);
    void remove(GameObject& object);
    void renamed(GameObject& object);
    void retagged(GameObject& object);
    void component_added(Component& component);
    void component_removed(Component& component);

    /// Grows whenever a list changes: an object or a component joins or leaves, an object is
    /// renamed or retagged.
    std::uint64_t changes() const { return changes_; }

    // What matches, in no particular order, in every scene (loaded or not): the world filters.
    const std::vector<GameObject*>& named(std::string_view name) const;
    const std::vector<GameObject*>& tagged(std::string_view tag) const;
    /// Components whose type name is exactly `type`.
    const std::vector<Component*>& of_type_name(std::string_view type) const;
    /// Components that are a T or derive from one. The first call for a T builds its list.
    template <class T>
    const std::vector<Component*>& of_type() const {
        return of_class(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using Lists = std::unordered_map<std::string, std::vector<V*>, Hash, std::equal_to<>>;
    using Matcher = bool (*)(const Component&);
    struct ClassList {
        Matcher matches;
        std::vector<Component*> members;
    };

    const std::vector<Component*>& of_class(std::type_index type, Matcher matches) const;

    std::uint64_t changes_ = 0;
    Lists<GameObject> names_;
    Lists<GameObject> tags_;
    Lists<Component> type_names_;
    mutable std::unordered_map<std::type_index, ClassList> classes_;
};

}  // namespace furrow
