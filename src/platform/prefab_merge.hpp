#pragma once
// Puts a prefab instance's keys on top of its prefab's definition (the format is described in
// scene_builder.hpp): plain keys replace, components merge by type, children merge by name or
// are added, "override" changes descendants by path and "remove" takes them out.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/json_fields.hpp"

namespace furrow {

/// A scene or prefab definition that cannot be built; the message names file, object and key.
struct DefinitionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Replaces a definition that is itself a prefab instance by its full definition (no "prefab"
/// key). `path` is the object's path, for messages.
using ResolvePrefab = std::function<void(Json& def, const std::string& path)>;

/// Merges `patch` into `base`, a full definition (one without a "prefab" key). A descendant that
/// is itself an instance is resolved through `resolve` before anything is merged into it.
/// Returns how many children the patch added at the end of `base`'s list. Throws
/// DefinitionError naming `file` and the object at `path`.
std::size_t merge_definition(Json& base, const Json& patch, const std::string& file, const std::string& path,
                             const ResolvePrefab& resolve);

}  // namespace furrow
