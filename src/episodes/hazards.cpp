/*
 * Answers contacts with hazards and with the barrier's trigger. `collision` and `LimitOut` both
 * report a crash with zero earnings through hand_off_outcome, the first from a sequence that waits
 * for the load and the second directly. `LimitOut` and `polemove` react only to the collider
 * tagged as the underside, so other parts of the vehicle do not set them off.
 */
#include "episodes/hazards.hpp"

#include "episodes/episode_flow.hpp"
#include "platform/effects/animation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kDangerTag = "danger";
constexpr std::string_view kUndersideTag = "Underside";

bool is_underside(const Collider& c) { return c.game_object().compare_tag(kUndersideTag); }

}  // namespace

// ---- collision ---------------------------------------------------------------------------------

void collision::on_collision_enter(const Collision& c) {
    // The other object may be null in a collision, so it is tested before its tag is read.
    if (c.game_object && c.game_object->compare_tag(kDangerTag)) Restart();
}

void collision::Restart() { start_sequence(GameOverScene()); }

Sequence collision::GameOverScene() {
    // The sequence waits only if the hand-off returned a load; otherwise it ends at once.
    if (auto load = hand_off_outcome(kCrashed, 0)) co_await wait_load(load);
}

void collision::methods(MethodTable<collision>& m) {
    m.add("Restart", &collision::Restart);
    // Both names lead to Restart, because calling GameOverScene only creates a sequence and
    // start_sequence has to run it.
    m.add("GameOverScene", &collision::Restart);
}

// ---- LimitOut ----------------------------------------------------------------------------------

// "Earning" is cleared as by every crash, so the failure panel never shows the pay of an
// earlier win.
void LimitOut::on_trigger_enter(Collider& other) {
    if (is_underside(other)) hand_off_outcome(kCrashed, 0);
}

// ---- polemove ----------------------------------------------------------------------------------

void polemove::on_trigger_enter(Collider& other) {
    if (!is_underside(other)) return;
    Animation* animation = pole->get_component<Animation>();
    if (!animation) throw MissingObjectError("'" + pole->name() + "' has no Animation");
    animation->cross_fade("PoleUp");
}

void polemove::fields(FieldVisitor& v) { v("pole", pole); }

}  // namespace furrow
