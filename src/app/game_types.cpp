#include "app/game_types.hpp"

#include "ads/ads_manager.hpp"
#include "levels/game_play_controller.hpp"
#include "levels/game_play_scene_back_handler.hpp"
#include "levels/ui_handler.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

void register_game_types() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<UIHandler>();
    r.add<GamePlayController>();
    r.add<GamePlaySceneBackHandler>();
    r.add<AdsManager>();
}

}  // namespace furrow
