#pragma once
// One number for the state of a run: every object's path and pose, and every stored value.

#include <cstdint>

namespace furrow {

class World;

std::uint64_t compute_state_hash(const World& world);

}  // namespace furrow
