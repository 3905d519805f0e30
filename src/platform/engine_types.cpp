#include "platform/engine_types.hpp"

#include "platform/transform.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_engine_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Transform>();
}

}  // namespace furrow
