#pragma once
// The base of the engine's physics parts (rigid bodies and colliders). They are behaviours for
// their life cycle only: their enable and disable callbacks put them into the physics world and
// take them out. They are engine parts, not game logic, so they never receive contact reports,
// and code that switches "every behaviour" of an object on or off skips them (is_physics_part),
// as an engine whose colliders and bodies are not behaviours would.

#include "platform/behaviour.hpp"

namespace furrow {

class PhysicsComponent : public Behaviour {
public:
    static const char* static_type_name() { return "PhysicsComponent"; }

protected:
    PhysicsComponent() = default;
};

/// True for rigid bodies and colliders.
inline bool is_physics_part(const Component& c) { return dynamic_cast<const PhysicsComponent*>(&c) != nullptr; }

}  // namespace furrow
