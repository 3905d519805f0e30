/*
 * Swaps two character models on entering and leaving a field and feeds the progress bar in
 * between. Entry also opens the bar's panel; stay reports then add to sliderValue->currentValue,
 * which Sliderfilling reads in its own on_frame to draw the bar and act when it is full.
 */
#include "tasks/seccond_level_man_handler.hpp"

#include "core/scene_lookup.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {
namespace {

// At this rate a bar with the default MaxValue of 50 takes about 1000 steps from empty.
constexpr float kSowProgress = 0.05f;  // per physics step with the joystick pushed

bool is_field(const Collider& c) { return c.game_object().compare_tag("field"); }

// `to` takes the place of `from`: shown, moved to its pose; `from` hidden.
void swap_models(GameObject& from, GameObject& to) {
    to.set_active(true);
    to.transform().set_position(from.transform().position());
    to.transform().set_rotation(from.transform().rotation());
    // Hidden last, so the new model is already active and in place when the old one goes.
    from.set_active(false);
}

}  // namespace

void SeccondLevelManHandler::on_first_frame() { game_time().time_scale = 1.0f; }

void SeccondLevelManHandler::on_trigger_enter(Collider& other) {
    if (!is_field(other)) return;
    swap_models(*MainPlayer, *BeejWalaPlayer);
    Transform* panel = sliderValue->transform().parent();
    if (!panel) throw MissingObjectError("'" + sliderValue->name() + "' has no parent panel");
    panel->game_object().set_active(true);
}

void SeccondLevelManHandler::on_trigger_stay(Collider& other) {
    if (!is_field(other)) return;
    Input& input = world().input();
    if (input.axis("Horizontal") != 0.0f || input.axis("Vertical") != 0.0f) sliderValue->currentValue += kSowProgress;
}

void SeccondLevelManHandler::on_trigger_leave(Collider& other) {
    if (!is_field(other)) return;
    // Only the models change back; the panel and the progress are left as they are.
    swap_models(*BeejWalaPlayer, *MainPlayer);
}

void SeccondLevelManHandler::fields(FieldVisitor& v) {
    v("MainPlayer", MainPlayer);
    v("BeejWalaPlayer", BeejWalaPlayer);
    v("sliderValue", sliderValue);
}

}  // namespace furrow
