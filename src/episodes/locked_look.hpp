#pragma once
// The locked look of a button that a screen opens later (an episode not yet reached): a cover
// shown for as long as the button on the same object is not interactable.

#include "platform/behaviour.hpp"

namespace furrow {

/// Shows `Locked` while this object's Button is not interactable and hides it once it is. It
/// follows the button after every frame, so whoever opens the button needs to know nothing of it.
class LockedLook : public Behaviour {
    FURROW_TYPE(LockedLook)

public:
    Ref<GameObject> Locked;  // the cover: a grey face and a padlock

    void on_after_frame() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
