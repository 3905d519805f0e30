#pragma once
// Lights: the renderer draws with one directional light, shining along its object's forward
// axis. Of the enabled directional lights on active objects the brightest is the sun (the first
// in hierarchy order among equals).

#include <string>

#include "platform/behaviour.hpp"

namespace furrow {

class World;

class Light : public Behaviour {
    FURROW_TYPE(Light)

public:
    /// "directional" is the only kind the renderer draws.
    std::string kind = "directional";
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    /// The direction the light travels, in world space.
    Vec3 direction() const { return transform().forward(); }

    void fields(FieldVisitor& v) override;
};

/// The brightest enabled directional light on an active object, or null.
Light* sun_light(const World& world);
Light* sun_light();

}  // namespace furrow
