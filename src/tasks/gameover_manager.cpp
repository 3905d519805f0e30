/*
 * Filters contacts by three tags and queues gameover by name for each one, so TimeOver is called
 * once per contact report. The first call comes 3 s after the first contact, even if the object
 * has left by then.
 */
#include "tasks/gameover_manager.hpp"

#include "core/scene_lookup.hpp"
#include "levels/ui_handler.hpp"
#include "platform/log.hpp"
#include "platform/physics/collider.hpp"

namespace furrow {
namespace {

constexpr float kFailDelay = 3.0f;

}  // namespace

void GameoverManager::on_trigger_stay(Collider& other) {
    const std::string& tag = other.game_object().tag();
    if (tag != "Player" && tag != "Horse" && tag != "mount") return;
    log_info(tag);
    invoke("gameover", kFailDelay);
}

void GameoverManager::gameover() { required_component<UIHandler>("Canvas").TimeOver(); }

void GameoverManager::methods(MethodTable<GameoverManager>& m) { m.add("gameover", &GameoverManager::gameover); }

}  // namespace furrow
