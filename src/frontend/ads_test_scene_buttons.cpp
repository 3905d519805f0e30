/*
 * Each handler passes a fixed scene name to the loading relay and keeps no state; the method
 * tables register the handlers under the names by which they can be called.
 */
#include "frontend/ads_test_scene_buttons.hpp"

#include "core/scene_relays.hpp"

namespace furrow {

void MainMenuHandler::LoadAdsTestSceneWithLoadingScreen() { ZelApplication::LoadLevel("AdsTestScene"); }

void MainMenuHandler::methods(MethodTable<MainMenuHandler>& m) {
    m.add("LoadAdsTestSceneWithLoadingScreen", &MainMenuHandler::LoadAdsTestSceneWithLoadingScreen);
}

void AdsTestSceneHandler::BackButtonPressed() { ZelApplication::LoadLevel("MainMenu"); }

void AdsTestSceneHandler::methods(MethodTable<AdsTestSceneHandler>& m) {
    m.add("BackButtonPressed", &AdsTestSceneHandler::BackButtonPressed);
}

}  // namespace furrow
