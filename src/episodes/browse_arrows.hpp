#pragma once
// The garage's browsing arrows: each closed (greyed, deaf to clicks) where it would change
// nothing, the previous arrow on the first vehicle and the next arrow on the last.

#include "platform/behaviour.hpp"

namespace furrow {

class Button;

/// Follows the Garage_Manager on the same object after every frame: `Previous` is open while a
/// vehicle precedes the shown one, `Next` while one follows it.
class BrowseArrows : public Behaviour {
    FURROW_TYPE(BrowseArrows)

public:
    Ref<Button> Previous, Next;

    void on_after_frame() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
