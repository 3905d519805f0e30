/*
 * Formats a call argument by testing which alternative it holds.
 */
#include "platform/value.hpp"

#include <sstream>

namespace furrow {

std::string value_to_string(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        std::ostringstream s;
        // Default stream precision is six significant digits, so 1234567 comes out as 1.23457e+06.
        s << *f;
        return s.str();
    }
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (auto* id = std::get_if<ObjectId>(&v)) return "object #" + std::to_string(id->index);
    return "(none)";
}

}  // namespace furrow
