#pragma once
// Motion for any dialog: each time the dialog is shown it slides in from a screen edge drawn at
// random, to its centred position; on request it slides out to a side drawn afresh and hides.
// Put it on the dialog's own object (a widget under a canvas); wire the close button to
// `exitAnimation`.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class DialogAnimation : public Behaviour {
    FURROW_TYPE(DialogAnimation)

public:
    /// From the right, left, bottom or top edge to the centre, over 2 s of game time.
    void playAnimation();
    /// Two screens away to one side over 1.25 s, then `hideObject`.
    void exitAnimation();
    /// Hides the dialog.
    void hideObject();

    /// Every showing of the dialog slides it in.
    void on_enable() override;
    static void methods(MethodTable<DialogAnimation>& m);
};

}  // namespace furrow
