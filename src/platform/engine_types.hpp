#pragma once
// Registers the engine's own component types (transform, widgets, audio, ...) by name.

namespace furrow {

void register_engine_types();

}  // namespace furrow
