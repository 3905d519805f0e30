/*
 * Filters trigger entries by tag and stored level number, then passes an accepted arrival to the
 * UI handler through a delayed call of GameComplete.
 */
#include "tasks/reached_home.hpp"

#include "core/preference_keys.hpp"
#include "levels/ui_handler.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kCompletionDelay = 5.0f;

}  // namespace

void ReachedHome::on_trigger_enter(Collider& other) {
    const GameObject& who = other.game_object();
    // Read afresh on each entry; with no stored number the level counts as 0, so the player is
    // accepted.
    int level = prefs().get_int(kLevelNo, 0);
    bool player_home = who.compare_tag("Player") && (level == 0 || level == 1);
    bool horse_home = who.compare_tag("Horse") && level == 2;
    if (!player_home && !horse_home) return;
    // The name must match the entry registered in methods().
    invoke("GameComplete", kCompletionDelay);
    Camera->set_active(true);
}

void ReachedHome::GameComplete() { UIHandlerScript->GameComplete(); }

void ReachedHome::fields(FieldVisitor& v) {
    v("UIHandlerScript", UIHandlerScript);
    v("Camera", Camera);
    v("HomeEntringCheck", HomeEntringCheck);
}

void ReachedHome::methods(MethodTable<ReachedHome>& m) { m.add("GameComplete", &ReachedHome::GameComplete); }

}  // namespace furrow
