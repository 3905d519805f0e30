#pragma once
// The harvester's cutting head: a trigger that takes each wheat stalk ("wheet") it meets, adds
// its share to the progress bar and removes the stalk a moment later. The grain effect follows
// the contacts with a lag: shown 2 s after an entry, hidden 3 s after an exit; every contact
// starts its own sequence, so whichever finishes last decides.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Sliderfilling;

class WheetCutterManager : public Behaviour {
    FURROW_TYPE(WheetCutterManager)

public:
    Ref<furrow::Sliderfilling> sliderValue;
    Ref<GameObject> WheetPartical;
    float maxHealthFactor = 200.0f;
    Ref<GameObject> aniamtionBtn;
    bool IsIn = true;  // false after a stalk enters, true after one leaves

    /// Starts a sequence that shows the grain effect 2 s of scaled time later.
    void GrainParticalOn();
    /// Starts a sequence that hides the grain effect 3 s of scaled time later.
    void GrainParticalOff();

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<WheetCutterManager>& m);

private:
    Sequence show_grain();
    Sequence hide_grain();
};

}  // namespace furrow
