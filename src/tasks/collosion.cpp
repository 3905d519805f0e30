#include "tasks/collosion.hpp"

#include "platform/physics/collider.hpp"
#include "platform/world.hpp"

namespace furrow {

// Destroyed without delay, at the end of this frame: never in the middle of the contact reports.
void collosion::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("cutter")) world().destroy(&other.game_object());
}

}  // namespace furrow
