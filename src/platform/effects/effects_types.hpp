#pragma once
// Registers the effect and animation components by name (ParticleSystem, Animator, Animation,
// ClipDefinition), for scene files and scripts.

namespace furrow {

void register_effects_types();

}  // namespace furrow
