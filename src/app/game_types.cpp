#include "app/game_types.hpp"

#include "platform/type_registry.hpp"

namespace furrow {

void register_game_types() {
    [[maybe_unused]] TypeRegistry& r = TypeRegistry::instance();
}

}  // namespace furrow
