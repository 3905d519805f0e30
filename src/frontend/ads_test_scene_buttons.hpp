#pragma once
// The two buttons between the main menu and the advertising test scene, both through the loading
// relay ("ZelInGameLoading").

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// The main menu's ad test button.
class MainMenuHandler : public Behaviour {
    FURROW_TYPE(MainMenuHandler)

public:
    /// The relayed load of "AdsTestScene".
    void LoadAdsTestSceneWithLoadingScreen();

    static void methods(MethodTable<MainMenuHandler>& m);
};

/// The ad test scene's back button.
class AdsTestSceneHandler : public Behaviour {
    FURROW_TYPE(AdsTestSceneHandler)

public:
    /// The relayed load of "MainMenu".
    void BackButtonPressed();

    static void methods(MethodTable<AdsTestSceneHandler>& m);
};

}  // namespace furrow
