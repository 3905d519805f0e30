/*
 * Advances a route index by one for each checkpoint contact and keeps the minimap marker on the
 * entry at that index. The index is not matched against the checkpoint that was hit. `istrigger`
 * latches on entry and is released on leaving, so one contact counts once even if several
 * colliders report it.
 */
#include "tasks/check_point_handler.hpp"

#include <string>

#include "core/scene_lookup.hpp"
#include "levels/ui_handler.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kCheckpointTag = "checkpoint";
constexpr int kLastCheckpoint = 4;  // counted from 0: reaching it again completes the level
constexpr int kStopCounter = 6;     // a start value at which nothing more is counted

bool is_checkpoint(const Collider& c) { return c.game_object().compare_tag(kCheckpointTag); }

void complete_level() { required_component<UIHandler>("Canvas").GameComplete(); }

}  // namespace

void CheckPointHandler::on_first_frame() {
    game_time().time_scale = 1.0f;
    marker(Counter).set_active(true);
}

void CheckPointHandler::on_trigger_enter(Collider& other) {
    if (!is_checkpoint(other) || istrigger) return;
    istrigger = true;
    // Must run before Counter changes, while the index still names the marker being shown.
    marker(Counter).set_active(false);
    if (Counter == kStopCounter) {
        // counting has ended
    } else if (Counter == kLastCheckpoint) {
        // From a start at 0, four contacts bring Counter to 4 and the fifth lands here; Counter
        // then stays at 4.
        complete_level();
    } else {
        ++Counter;
    }
    // Counter may have moved on, so this lights the next marker, or the same one again if it did
    // not.
    marker(Counter).set_active(true);
}

void CheckPointHandler::on_trigger_leave(Collider& other) {
    if (is_checkpoint(other) && istrigger) istrigger = false;
}

void CheckPointHandler::GameComplate() {
    particle->set_active(true);
    complete_level();
}

MinimapMarker& CheckPointHandler::marker(int index) const {
    // operator[] does no range check, so a Counter outside the list is turned into an error here.
    if (index < 0 || index >= static_cast<int>(Checkponits.size()))
        throw MissingObjectError("Checkponits has no entry " + std::to_string(index));
    GameObject& checkpoint = *Checkponits[static_cast<std::size_t>(index)];
    MinimapMarker* m = checkpoint.get_component<MinimapMarker>();
    if (!m) throw MissingObjectError("'" + checkpoint.name() + "' has no MinimapMarker");
    return *m;
}

void CheckPointHandler::fields(FieldVisitor& v) {
    v("Checkponits", Checkponits);
    v("particle", particle);
    v("Counter", Counter);
    v("istrigger", istrigger);
}

void CheckPointHandler::methods(MethodTable<CheckPointHandler>& m) {
    m.add("GameComplate", &CheckPointHandler::GameComplate);
}

}  // namespace furrow
