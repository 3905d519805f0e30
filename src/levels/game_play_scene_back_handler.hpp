#pragma once
// The device's back key in the level scene: leaves for `BackSceneName` at once.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class GamePlaySceneBackHandler : public Behaviour {
    FURROW_TYPE(GamePlaySceneBackHandler)

public:
    std::string BackSceneName = "LevelSelection";
    bool ShowBannerInThisScene = false;

    /// The banner state of this scene; the level scene shows no banner, so it changes nothing.
    void ShowingBannerStatus();

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<GamePlaySceneBackHandler>& m);
};

}  // namespace furrow
