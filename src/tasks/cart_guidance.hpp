#pragma once
// Lookups of the minimap markers that guide the goods tasks, made at the moment of use. A missing
// object or marker raises the engine's missing-object error, which ends the calling handler.

#include <string>
#include <string_view>

#include "core/scene_lookup.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"

namespace furrow {

/// The marker on the first active object with this tag.
inline MinimapMarker& marker_of_tagged(std::string_view tag) {
    GameObject* found = World::current().find_with_tag(tag);
    if (!found) throw MissingObjectError("no active object tagged '" + std::string(tag) + "'");
    MinimapMarker* marker = found->get_component<MinimapMarker>();
    if (!marker) throw MissingObjectError("'" + found->name() + "' has no MinimapMarker");
    return *marker;
}

/// The marker on the active object with this name.
inline MinimapMarker& marker_of_named(std::string_view name) { return required_component<MinimapMarker>(name); }

}  // namespace furrow
