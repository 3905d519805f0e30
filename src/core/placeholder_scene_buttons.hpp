#pragma once
// Buttons of the stand-in scenes whose own behaviours are not built yet: each button walks one
// transition of the scene flow, so every scene of the build is reachable and can be left.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class PlaceholderSceneButtons : public Behaviour {
    FURROW_TYPE(PlaceholderSceneButtons)

public:
    /// Immediate load at normal speed (time scale 1), so a relay entered from a frozen scene runs.
    void LoadScene(const std::string& name);
    /// Background load that switches as soon as it is built, at normal speed.
    void LoadSceneAsync(const std::string& name);
    /// The relayed load through "ZelInGameLoading".
    void LoadSceneThroughRelay(const std::string& name);
    /// Stores "CurrentEpisode" = `number` and loads "Episode" followed by it.
    void LoadEpisode(int number);
    /// Raises "CurrentEpisode" by one and loads the restart relay "temp".
    void NextEpisode();
    void Show(GameObject* panel);
    void Hide(GameObject* panel);
    void Quit();

    static void methods(MethodTable<PlaceholderSceneButtons>& m);
};

}  // namespace furrow
