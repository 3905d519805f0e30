/*
 * Reacts to a trigger entry by showing the indicator button, and offers a separate call that
 * quiets the hint while leaving that button visible. Whatever enters counts, since the other
 * collider is not examined.
 */
#include "levels/machine_down_indicator.hpp"

#include "platform/effects/animator.hpp"
#include "platform/physics/primitive_colliders.hpp"

namespace furrow {

void MachineDownIndicator::on_trigger_enter(Collider&) {
    if (isColliderOffAfterProcessing) {
        // The lookup comes before the button is shown, so with the option set and no box collider
        // the entry throws and the button stays as it was.
        auto* box = game_object().get_component<BoxCollider>();
        if (!box) throw MissingObjectError("'" + game_object().name() + "' has no BoxCollider");
        box->set_enabled(false);
    }
    indicatorBtn->set_active(true);
}

void MachineDownIndicator::HideIndicator() {
    textIndicatior->set_active(false);
    auto* animator = indicatorBtn->get_component<Animator>();
    if (!animator) throw MissingObjectError("'" + indicatorBtn->name() + "' has no Animator");
    // Stops the button's animation; the button itself remains active.
    animator->set_enabled(false);
    animator->set_bool("isAnimateAgain", false);
    imageArrow->set_active(false);
}

void MachineDownIndicator::fields(FieldVisitor& v) {
    v("textIndicatior", textIndicatior);
    v("imageArrow", imageArrow);
    v("indicatorBtn", indicatorBtn);
    v("isColliderOffAfterProcessing", isColliderOffAfterProcessing);
}

void MachineDownIndicator::methods(MethodTable<MachineDownIndicator>& m) {
    m.add("HideIndicator", &MachineDownIndicator::HideIndicator);
}

}  // namespace furrow
