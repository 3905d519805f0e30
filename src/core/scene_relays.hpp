#pragma once
// Scenes that exist only to move on: the timed start relay, the named-load relay through the scene
// "ZelInGameLoading", and the episode restart relay of the scene "temp".

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// The start animation's scene: loads `SceneToLoad` once the animation has played.
class ZelStartLoading : public Behaviour {
    FURROW_TYPE(ZelStartLoading)

public:
    std::string SceneToLoad = "MainMenu";
    float AnimationTime = 1.0f;  // seconds of scaled time

    /// Immediate load of `SceneToLoad`; scheduled AnimationTime + 0.2 s after the first frame.
    void StartLoading();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ZelStartLoading>& m);
};

/// The relayed load: the target goes through the store, and the relay scene loads it.
class ZelApplication {
public:
    ZelApplication() = delete;

    /// Stores `name` under "ZelSceneToLoadName", then loads "ZelInGameLoading" at once.
    static void LoadLevel(const std::string& name);
};

/// The relay scene's behaviour: loads the scene stored under "ZelSceneToLoadName" at once.
/// A name the build lacks leads to "Menu" rather than leaving the player on the relay screen.
class ZelInGameLoading : public Behaviour {
    FURROW_TYPE(ZelInGameLoading)

public:
    void on_first_frame() override;
};

/// The episode restart relay in "temp": 3 s of scaled time after loading, it loads "Episode"
/// followed by the stored "CurrentEpisode". An episode the build lacks (0 when none was ever
/// chosen) is a logged error and leads to "Menu" rather than leaving the player on the relay.
class LoadEpi1 : public Behaviour {
    FURROW_TYPE(LoadEpi1)

public:
    void on_load() override;

private:
    Sequence relay();
};

}  // namespace furrow
