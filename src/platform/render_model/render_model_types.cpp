/*
 * Adds the four render components to the process-wide type registry, where scene building and
 * cloning look types up by name, so it must run before either.
 */
#include "platform/render_model/render_model_types.hpp"

#include "platform/render_model/camera.hpp"
#include "platform/render_model/light.hpp"
#include "platform/render_model/material_definition.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_render_model_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<MeshRenderer>();
    r.add<MaterialDefinition>();
    r.add<Camera>();
    r.add<Light>();
}

}  // namespace furrow
