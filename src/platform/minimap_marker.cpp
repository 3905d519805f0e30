/*
 * Decides whether a marker is drawn and exposes its three settings to field visitors by name.
 */
#include "platform/minimap_marker.hpp"

#include "platform/game_object.hpp"

namespace furrow {

bool MinimapMarker::shown() const { return active && game_object().active_in_hierarchy(); }

void MinimapMarker::fields(FieldVisitor& v) {
    v("active", active);
    v("icon", icon);
    v("color", color);
}

}  // namespace furrow
