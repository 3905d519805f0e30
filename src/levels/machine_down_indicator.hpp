#pragma once
// Lights an indicator button when something enters the trigger volume, once or on every entry.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class MachineDownIndicator : public Behaviour {
    FURROW_TYPE(MachineDownIndicator)

public:
    Ref<GameObject> textIndicatior;
    Ref<GameObject> imageArrow;
    Ref<GameObject> indicatorBtn;  // carries an animator
    /// The volume's own box collider goes off after the first entry.
    bool isColliderOffAfterProcessing = false;

    void HideIndicator();

    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MachineDownIndicator>& m);
};

}  // namespace furrow
