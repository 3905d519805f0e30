#include "platform/object_index.hpp"

#include <algorithm>

#include "platform/game_object.hpp"

namespace furrow {
namespace {

// Each member remembers its place in its list, so leaving is a swap with the last one.
template <class V, class Slot>
void join(std::vector<V*>& list, V* member, Slot slot) {
    member->*slot = list.size();
    list.push_back(member);
}

template <class V, class Slot>
void leave(std::vector<V*>& list, V* member, Slot slot) {
    std::size_t at = member->*slot;
    if (at >= list.size() || list[at] != member) return;
    list[at] = list.back();
    list[at]->*slot = at;
    list.pop_back();
}

template <class Map>
auto& list_of(Map& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(std::string(key), typename Map::mapped_type{}).first;
    return it->second;
}

template <class Map>
const auto& find_list(const Map& map, std::string_view key) {
    static const typename Map::mapped_type none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

}  // namespace

void ObjectIndex::add(GameObject& object) {
    ++changes_;
    join(list_of(names_, object.name()), &object, &GameObject::name_slot_);
    join(list_of(tags_, object.tag()), &object, &GameObject::tag_slot_);
    for (const auto& c : object.components()) component_added(*c);
}

void ObjectIndex::remove(GameObject& object) {
    ++changes_;
    for (const auto& c : object.components()) component_removed(*c);
    leave(list_of(names_, object.name()), &object, &GameObject::name_slot_);
    leave(list_of(tags_, object.tag()), &object, &GameObject::tag_slot_);
}

void ObjectIndex::renamed(GameObject& object, const std::string& old_name) {
    ++changes_;
    leave(list_of(names_, old_name), &object, &GameObject::name_slot_);
    join(list_of(names_, object.name()), &object, &GameObject::name_slot_);
}

void ObjectIndex::retagged(GameObject& object, const std::string& old_tag) {
    ++changes_;
    leave(list_of(tags_, old_tag), &object, &GameObject::tag_slot_);
    join(list_of(tags_, object.tag()), &object, &GameObject::tag_slot_);
}

void ObjectIndex::component_added(Component& component) {
    ++changes_;
    join(list_of(type_names_, component.type_name()), &component, &Component::type_slot_);
    for (auto& [type, list] : classes_)
        if (list.matches(component)) list.members.push_back(&component);
}

void ObjectIndex::component_removed(Component& component) {
    ++changes_;
    leave(list_of(type_names_, component.type_name()), &component, &Component::type_slot_);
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
    for (const auto& [name, members] : type_names_)
        for (Component* c : members)
            if (matches(*c)) list.members.push_back(c);
    return classes_.emplace(type, std::move(list)).first->second.members;
}

}  // namespace furrow
