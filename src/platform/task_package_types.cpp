/*
 * Adds two component types to the shared TypeRegistry; call it before anything looks them up there
 * by name.
 */
#include "platform/task_package_types.hpp"

#include "platform/minimap_marker.hpp"
#include "platform/screen_fader.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_task_package_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<ScreenFader>();
    r.add<MinimapMarker>();
}

}  // namespace furrow
