#pragma once
// Scene lookups made at the moment of use. A missing object or component raises the engine's
// missing-object error, which ends the calling callback there; the next callback tries again.

#include <string>
#include <string_view>

#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {

/// The active object with this name (or path of names).
inline GameObject& required_object(std::string_view name) {
    GameObject* found = World::current().find(name);
    if (!found) throw MissingObjectError("no active object named '" + std::string(name) + "'");
    return *found;
}

/// The first T on this object.
template <class T>
T& required_component(GameObject& object) {
    T* component = object.get_component<T>();
    if (!component) throw MissingObjectError("'" + object.name() + "' has no " + T::static_type_name());
    return *component;
}

/// The first T on the active object with this name.
template <class T>
T& required_component(std::string_view object_name) {
    return required_component<T>(required_object(object_name));
}

/// Calls an operation by name on the object's component of the named type, for callers that
/// know the type only by name.
inline void call_required(GameObject& object, std::string_view type, std::string_view method) {
    Component* component = object.get_component(type);
    if (!component) throw MissingObjectError("'" + object.name() + "' has no " + std::string(type));
    call_method(*component, method);
}

}  // namespace furrow
