/*
 * Keeps ready lists of objects and components, so that a lookup returns a reference instead of
 * searching. Name, tag and type-name lists are left through the place stored in the member, while
 * class lists have no such link and are searched by address. A class list is built from the
 * type-name lists on first request and kept up to date from then on.
 */
#include "platform/object_index.hpp"

#include <algorithm>

#include "platform/game_object.hpp"

namespace furrow {
namespace {

// Each member remembers its list and its place there, so leaving is a swap with the last one,
// without looking the list up again. A list, once made, stays where it is in its map.
template <class V, class Slot, class List>
void join(std::vector<V*>& list, V* member, Slot slot, List in) {
    member->*slot = list.size();
    member->*in = &list;
    list.push_back(member);
}

template <class V, class Slot, class List>
void leave(V* member, Slot slot, List in) {
    std::vector<V*>* list = member->*in;
    // Cleared before the check, so a second leave finds no list and returns. Leaving A from [A, B,
    // C] gives [C, B] with C's slot set to 0.
    member->*in = nullptr;
    std::size_t at = member->*slot;
    if (!list || at >= list->size() || (*list)[at] != member) return;
    (*list)[at] = list->back();
    (*list)[at]->*slot = at;
    list->pop_back();
}

template <class Map>
auto& list_of(Map& map, std::string_view key) {
    auto it = map.find(key);
    // A key gets its string only when it is new. Lists that become empty stay in the map, because
    // members hold pointers to lists.
    if (it == map.end()) it = map.emplace(std::string(key), typename Map::mapped_type{}).first;
    return it->second;
}

template <class Map>
const auto& find_list(const Map& map, std::string_view key) {
    // Static, because callers receive a reference to it when the key is unknown.
    static const typename Map::mapped_type none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

}  // namespace

void ObjectIndex::add(GameObject& object) {
    ++changes_;
    join(list_of(names_, object.name()), &object, &GameObject::name_slot_, &GameObject::name_list_);
    join(list_of(tags_, object.tag()), &object, &GameObject::tag_slot_, &GameObject::tag_list_);
    for (const auto& c : object.components()) component_added(*c);
}

void ObjectIndex::remove(GameObject& object) {
    ++changes_;
    for (const auto& c : object.components()) component_removed(*c);
    leave(&object, &GameObject::name_slot_, &GameObject::name_list_);
    leave(&object, &GameObject::tag_slot_, &GameObject::tag_list_);
}

void ObjectIndex::renamed(GameObject& object) {
    ++changes_;
    // Works from the stored list, so the object may already carry its new name.
    leave(&object, &GameObject::name_slot_, &GameObject::name_list_);
    join(list_of(names_, object.name()), &object, &GameObject::name_slot_, &GameObject::name_list_);
}

void ObjectIndex::retagged(GameObject& object) {
    ++changes_;
    leave(&object, &GameObject::tag_slot_, &GameObject::tag_list_);
    join(list_of(tags_, object.tag()), &object, &GameObject::tag_slot_, &GameObject::tag_list_);
}

void ObjectIndex::component_added(Component& component) {
    ++changes_;
    join(list_of(type_names_, component.type_name()), &component, &Component::type_slot_, &Component::type_list_);
    // Classes nobody has asked for yet need nothing here: of_class finds this component through
    // type_names_.
    for (auto& [type, list] : classes_)
        if (list.matches(component)) list.members.push_back(&component);
}

void ObjectIndex::component_removed(Component& component) {
    ++changes_;
    leave(&component, &Component::type_slot_, &Component::type_list_);
    for (auto& [type, list] : classes_)
        if (auto it = std::find(list.members.begin(), list.members.end(), &component); it != list.members.end()) {
            *it = list.members.back();
            list.members.pop_back();
        }
}

const std::vector<GameObject*>& ObjectIndex::named(std::string_view name) const { return find_list(names_, name); }

const std::vector<GameObject*>& ObjectIndex::tagged(std::string_view tag) const { return find_list(tags_, tag); }

const std::vector<Component*>& ObjectIndex::of_type_name(std::string_view type) const {
    return find_list(type_names_, type);
}

const std::vector<Component*>& ObjectIndex::of_class(std::type_index type, Matcher matches) const {
    auto it = classes_.find(type);
    if (it != classes_.end()) return it->second.members;
    ClassList list{matches, {}};
    // Each joined component is in exactly one type-name list, so this walk meets it once and the
    // new list has no duplicates.
    for (const auto& [name, members] : type_names_)
        for (Component* c : members)
            if (matches(*c)) list.members.push_back(c);
    return classes_.emplace(type, std::move(list)).first->second.members;
}

}  // namespace furrow
