#pragma once
// The sack pick button of the goods levels on foot. `status` says whether the farmer's hands are
// free; the sack carrier (BoriwalaFarmerMovement) reads it to offer the pick or the drop button,
// and the drop side sets it back to true once a sack is placed. A pick hides sack i at the
// pick-up place and shows it as carried, for every sack picked so far, and moves the minimap
// guidance from the pile ("PicableBoria") to the destination ("DropableBoria").

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class BoriwalaFarmerMovement;

class PicObjecScript : public Behaviour {
    FURROW_TYPE(PicObjecScript)

public:
    std::vector<Ref<GameObject>> ObjectstoPic;   // sack i at the pick-up place
    std::vector<Ref<GameObject>> ObjectsToDrop;  // sack i as carried
    Ref<GameObject> ButtonToPic;
    Ref<GameObject> ButtonToDrop;           // not used
    Ref<BoriwalaFarmerMovement> player;     // not used
    /// Sacks picked so far, shared by every pick button; back to 0 before the first frame.
    static inline int counter = 0;
    int dropcounter = 0;  // not used
    bool status = true;   // hands free

    /// Pick button: one more sack picked up; the hands are full.
    void PicFunction();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<PicObjecScript>& m);
};

}  // namespace furrow
