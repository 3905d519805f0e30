#pragma once
// Registers the render model components by name (MeshRenderer, MaterialDefinition, Camera,
// Light), for scene files and scripts.

namespace furrow {

void register_render_model_types();

}  // namespace furrow
