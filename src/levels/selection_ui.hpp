#pragma once
// The level selection screen ("LevelSelection"): one button per level 0 to 11, the locked
// dialog, and the way back to the level family's menu. Every visit opens all twelve levels.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class SelectionUI : public Behaviour {
    FURROW_TYPE(SelectionUI)

public:
    int LevelNO = 0;      // "LevelNo" as read at start
    int UnLockedLev = 0;  // "UnLocked" as read at start: 12, once the start has stored it
    std::vector<Ref<GameObject>> LockedObjects;  // per-category objects for showCurrentCatagry
    Ref<GameObject> LockedDialouge;

    /// Level button `a` (0..11): starts that level, or for buttons 10 and 11 a random level
    /// 0..8 remembered as "ActualLevel"; a level not yet open shows the locked dialog instead.
    void LevelSeletedButtonPressed(int a);
    void LockedDialogueHiding();
    void BackToMainMenuButtonPressed();
    void HideCurrentObject(GameObject* object);
    void showCurrentCatagry(int pCat);

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<SelectionUI>& m);
};

}  // namespace furrow
