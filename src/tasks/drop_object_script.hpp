#pragma once
// The sack drop button of the goods levels on foot. A drop counts one more sack at once; 0.6 s
// later every sack dropped so far is placed at the destination, the guidance goes back to the
// pile and the farmer's hands are free again. The scene moves the count into the progress bar
// through ShowProgressStatus, and the full bar decides what comes next.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class PicObjecScript;
class Sliderfilling;

class DropObjectScript : public Behaviour {
    FURROW_TYPE(DropObjectScript)

public:
    std::vector<Ref<GameObject>> ObjectstoShow;  // sack i placed at the destination
    std::vector<Ref<GameObject>> ObjectsToHide;  // sack i as carried
    Ref<PicObjecScript> pos;                     // the pick side, whose hands come free
    Ref<GameObject> ButtonToDrop;
    Ref<Sliderfilling> sliderValue;
    int dropcounter = 0;
    /// Declared shared flag; nothing uses it.
    static inline bool status = false;

    /// Drop button: one more sack dropped.
    void DropFunction();
    /// Places the dropped sacks (called by name 0.6 s after a drop).
    void DropingWait();
    /// The progress bar shows the sacks dropped so far.
    void ShowProgressStatus();
    /// Completes the level.
    void GameStatus();

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<DropObjectScript>& m);
};

}  // namespace furrow
