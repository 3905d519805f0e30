#pragma once
// What the two hitch behaviours reach on a tool and around it, looked up at the moment of use.
// A missing part is the engine's missing-object error, which ends the handler at that step.

#include <string>
#include <string_view>

#include "core/scene_lookup.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"

namespace furrow {

inline constexpr std::string_view kToolTag = "tool";

/// The object's own component of type T.
template <class T>
T& part_of(GameObject& object) {
    T* part = object.get_component<T>();
    if (!part) throw MissingObjectError("'" + object.name() + "' has no " + T::static_type_name());
    return *part;
}

/// Child 0 of a first-variant tool: its animation controller and rigid body.
inline GameObject& tool_body(GameObject& tool) { return tool.transform().child(0)->game_object(); }

/// Makes the tool a child of the hitch point "toolchild" and gives it the hitch's position,
/// then its rotation.
inline void hitch(GameObject& tool) {
    Transform& point = required_object("toolchild").transform();
    tool.transform().set_parent(&point);
    tool.transform().set_position(point.position());
    tool.transform().set_rotation(point.rotation());
}

/// The minimap marker on the first active object tagged `tag`.
inline MinimapMarker& tagged_marker(std::string_view tag) {
    GameObject* found = World::current().find_with_tag(tag);
    if (!found) throw MissingObjectError("no active object tagged '" + std::string(tag) + "'");
    return part_of<MinimapMarker>(*found);
}

}  // namespace furrow
