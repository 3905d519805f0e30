#pragma once
// The main menu's link buttons: more games, rate the game (hidden once pressed), the privacy
// policy, and three social buttons that do nothing.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class MainMenuButtons : public Behaviour {
    FURROW_TYPE(MainMenuButtons)

public:
    Ref<GameObject> rateUsBtn;

    /// The developer's first listing in the store.
    void MoreAppsButtonClick();
    void MoreAppsCBButtonClick();
    /// Hides the button, stores "rateUs" = 1 and saves at once, then opens the game's store page.
    /// Nothing reads "rateUs": the button is back on the next visit.
    void RateUsButtonClick();
    void PrivacyPolicyButtonClick();
    void FBButtonClick() {}
    void TwitterButtonClick() {}
    void GPlusButtonClick() {}

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MainMenuButtons>& m);
};

}  // namespace furrow
