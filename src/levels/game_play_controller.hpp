#pragma once
// Sets a level up when "MainGameplay" loads: keeps the current level's object group and start
// pose, destroys the other levels' groups, and shows the level's help text two seconds later.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Text;

class GamePlayController : public Behaviour {
    FURROW_TYPE(GamePlayController)

public:
    /// The level whose set-up is used (level 7 is played with level 0's set-up).
    static inline int LevelNO = 0;
    /// "UnLocked" as read at set-up.
    static inline int UnLockedLev = 0;
    std::vector<Ref<GameObject>> PlayerPositionAtStart;  // start pose of the player, per level
    std::vector<Ref<GameObject>> LevelArr;               // object group, per level
    Ref<GameObject> HelpDialogue;
    Ref<Text> HelpingText;
    std::vector<std::string> HelpTextArr;  // help text, per level
    Ref<GameObject> Player;

    /// Shows the level's help text and holds play until the player resumes.
    void Help();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<GamePlayController>& m);
};

}  // namespace furrow
