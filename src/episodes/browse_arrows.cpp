/*
 * Sets both arrows afresh from the garage's index and its container's child count, keeping no
 * state between frames.
 */
#include "episodes/browse_arrows.hpp"

#include "episodes/garage_manager.hpp"
#include "platform/ui/button.hpp"

namespace furrow {

void BrowseArrows::on_after_frame() {
    const Garage_Manager* garage = game_object().get_component<Garage_Manager>();
    if (!garage) throw MissingObjectError(name() + ": BrowseArrows needs a Garage_Manager on its object");
    // Three vehicles give 2; an empty container gives -1, closing both arrows at index 0.
    int last = garage->_Container->transform().child_count() - 1;
    Previous->interactable = garage->index > 0;
    Next->interactable = garage->index < last;
}

void BrowseArrows::fields(FieldVisitor& v) {
    v("Previous", Previous);
    v("Next", Next);
}

}  // namespace furrow
