#pragma once
// Episode 1's story steps: the walker reaching the parked tractor (`tractorPos`), the tool stop
// near the first route point where the tractor is held (`distanceCheck`), and lowering the tool
// with a held button, which releases it (`toolcontrol`).

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// The trigger at the parked tractor: the walker ("Person") entering it sends "enableTractor"
/// to "Canvas".
class tractorPos : public Behaviour {
    FURROW_TYPE(tractorPos)

public:
    void on_trigger_enter(Collider& other) override;
};

/// On the tractor: within 40 m of route point "1", until the tool is down, the tractor is held
/// (its body kinematic) and the tool button shows. It checks again every frame.
class distanceCheck : public Behaviour {
    FURROW_TYPE(distanceCheck)

public:
    Ref<GameObject> toolbtn;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Lowers the tool while its button is held: 0.2 degrees of roll a frame from `temp`, until the
/// roll passes 358; then the button goes, the distance check stops for the rest of the scene and
/// the tractor is free again.
class toolcontrol : public Behaviour {
    FURROW_TYPE(toolcontrol)

public:
    bool isbtnup = false;  // the tool button is held
    Ref<GameObject> tool;
    Ref<GameObject> btn;
    float temp = 334.0f;  // the tool's roll, degrees
    bool isonce = false;  // the tool is down

    void toolbtnPresseddownstate();
    void toolbtnPressedupstate();

    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<toolcontrol>& m);
};

}  // namespace furrow
