/*
 * Writes one fixed log line per "Player" collider entering and changes no game state.
 */
#include "tasks/hulll_start.hpp"

#include "platform/log.hpp"
#include "platform/physics/collider.hpp"

namespace furrow {

void HulllStart::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("Player")) log_info("exitsdvfdsfgsdf");
}

}  // namespace furrow
