/*
 * Picks the sun in one pass over the world's lights: the strict comparison keeps the earlier light
 * on a tie, and null means none qualified.
 */
#include "platform/render_model/light.hpp"

#include "platform/world.hpp"

namespace furrow {

void Light::fields(FieldVisitor& v) {
    v("kind", kind);
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
}

Light* sun_light(const World& world) {
    Light* best = nullptr;
    for (Light* l : world.find_all<Light>())
        if (l->enabled() && l->kind == "directional" && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

Light* sun_light() { return sun_light(World::current()); }

}  // namespace furrow
