/*
 * Prepares the chosen level from lists that run in parallel: the same index picks the start pose,
 * the object group and the help text. The stored level number is read once into a static, which
 * the delayed Help call uses again.
 */
#include "levels/game_play_controller.hpp"

#include "core/preference_keys.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Level 7 has no set-up of its own and is played with level 0's.
constexpr int kLevelWithoutSetUp = 7;
constexpr float kHeldScale = 0.0001f;
constexpr float kHelpDelay = 2.0f;

}  // namespace

void GamePlayController::on_first_frame() {
    game_time().time_scale = 1.0f;
    HelpDialogue->set_active(false);
    LevelNO = prefs().get_int(kLevelNo, 0);
    // Only the static changes; the stored level number remains 7.
    if (LevelNO == kLevelWithoutSetUp) LevelNO = 0;
    UnLockedLev = prefs().get_int(kUnLocked, 0);
    for (std::size_t i = 0; i < LevelArr.size(); ++i) {
        if (static_cast<int>(i) == LevelNO) {
            // A current level with no start pose throws here, before the player is moved.
            const Transform& start = PlayerPositionAtStart.at(i)->transform();
            Player->transform().set_position(start.position());
            Player->transform().set_rotation(start.rotation());
            LevelArr[i]->set_active(true);
        } else {
            world().destroy(&*LevelArr[i]);
        }
    }
    invoke("Help", kHelpDelay);
}

void GamePlayController::Help() {
    HelpingText->text = HelpTextArr.at(static_cast<std::size_t>(LevelNO));
    HelpDialogue->set_active(true);
    // Play is slowed almost to a stop rather than set to zero: at this scale a real second
    // advances scaled time by 0.1 milliseconds.
    game_time().time_scale = kHeldScale;
}

void GamePlayController::fields(FieldVisitor& v) {
    v("LevelNO", LevelNO);
    v("UnLockedLev", UnLockedLev);
    v("PlayerPositionAtStart", PlayerPositionAtStart);
    v("LevelArr", LevelArr);
    v("HelpDialogue", HelpDialogue);
    v("HelpingText", HelpingText);
    v("HelpTextArr", HelpTextArr);
    v("Player", Player);
}

void GamePlayController::methods(MethodTable<GamePlayController>& m) { m.add("Help", &GamePlayController::Help); }

}  // namespace furrow
