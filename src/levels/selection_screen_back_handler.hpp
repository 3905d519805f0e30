#pragma once
// The device's back key on a level-mode menu screen: leaves for `BackSceneName` at once.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class SelectionScreenBackHandler : public Behaviour {
    FURROW_TYPE(SelectionScreenBackHandler)

public:
    std::string BackSceneName = "MainMenu";
    bool ShowBannerInThisScene = false;

    /// The banner state of this screen; no banner is shown here, so it changes nothing.
    void ShowingBannerStatus();

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<SelectionScreenBackHandler>& m);
};

}  // namespace furrow
