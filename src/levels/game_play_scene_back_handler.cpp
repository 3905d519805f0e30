/*
 * Polls for the Escape key every frame and loads the configured scene when it is down, without
 * asking for confirmation or storing anything. The call scheduled two seconds after the first
 * frame reaches an empty method, so it has no effect.
 */
#include "levels/game_play_scene_back_handler.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

void GamePlaySceneBackHandler::on_first_frame() { invoke("ShowingBannerStatus", 2.0f); }

void GamePlaySceneBackHandler::on_frame() {
    if (!world().input().key_down("Escape")) return;
    log_info("GamePlay Back");
    world().load_scene(BackSceneName);
    log_info("GamePlay Back 2");
}

void GamePlaySceneBackHandler::ShowingBannerStatus() {}

void GamePlaySceneBackHandler::fields(FieldVisitor& v) {
    v("BackSceneName", BackSceneName);
    v("ShowBannerInThisScene", ShowBannerInThisScene);
}

void GamePlaySceneBackHandler::methods(MethodTable<GamePlaySceneBackHandler>& m) {
    m.add("ShowingBannerStatus", &GamePlaySceneBackHandler::ShowingBannerStatus);
}

}  // namespace furrow
