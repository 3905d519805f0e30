#pragma once
// A component's fields as the automation interface sees them: its data model plus, for a
// behaviour, the `enabled` flag (changing it runs the enable or disable callback).

#include <optional>
#include <string>
#include <string_view>

#include "platform/json_fields.hpp"

namespace furrow {

class Component;
class GameObject;

/// Visits `enabled` (behaviours only) and then the component's own fields.
void visit_all_fields(Component& component, FieldVisitor& v);

/// The component's fields as JSON; references become {"ref": "Path/Of/Names"} or {"ref": null}.
Json fields_to_json(Component& component);
/// One field of fields_to_json, or nothing when the component has no such field. It writes
/// only that field, so a reader that asks every frame pays for one field, not the component.
std::optional<Json> field_to_json(Component& component, std::string_view field);
/// An object's own settings as JSON: name, tag, layer, active (its own flag).
Json object_to_json(const GameObject& object);

/// Writes one field from JSON; references are resolved by `resolve`. Returns "" or a reason.
std::string write_field(Component& component, std::string_view field, const Json& value,
                        const std::function<GameObject*(std::string_view path)>& resolve);
/// Writes one of an object's own settings (name, tag, layer, active).
std::string write_object_field(GameObject& object, std::string_view field, const Json& value);

}  // namespace furrow
