#pragma once
// The argument of a call by name: none, an int, a float, a string or an object handle.

#include <string>
#include <variant>

#include "platform/object.hpp"

namespace furrow {

using Value = std::variant<std::monostate, int, float, std::string, ObjectId>;

/// The value as text, for logs and dumps.
std::string value_to_string(const Value& v);

}  // namespace furrow
