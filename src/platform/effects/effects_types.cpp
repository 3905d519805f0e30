/*
 * Adds the particle, animator, animation and clip component types to the shared TypeRegistry, so
 * it has to run before code that looks them up there.
 */
#include "platform/effects/effects_types.hpp"

#include "platform/effects/animation.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/clip_definition.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_effects_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<ParticleSystem>();
    r.add<Animator>();
    r.add<Animation>();
    r.add<ClipDefinition>();
}

}  // namespace furrow
