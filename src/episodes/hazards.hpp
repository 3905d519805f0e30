#pragma once
// What ends an episode as a crash, and the barrier that lifts for the vehicle: touching anything
// tagged "danger" (`collision`, on the vehicle), the vehicle's underside entering an
// out-of-bounds volume (`LimitOut`), and a pole that lifts when the underside reaches its
// trigger (`polemove`).

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// On the vehicle: a collision with something tagged "danger" hands the run over as a crash.
class collision : public Behaviour {
    FURROW_TYPE(collision)

public:
    /// Starts the crash hand-off.
    void Restart();

    void on_collision_enter(const Collision& c) override;
    static void methods(MethodTable<collision>& m);

private:
    Sequence GameOverScene();
};

/// An out-of-bounds volume (a river bank, a cliff, a fence line): the vehicle's underside
/// entering it hands the run over as a crash.
class LimitOut : public Behaviour {
    FURROW_TYPE(LimitOut)

public:
    void on_trigger_enter(Collider& other) override;
};

/// A barrier's trigger: the vehicle's underside lifts `pole` by its clip "PoleUp".
class polemove : public Behaviour {
    FURROW_TYPE(polemove)

public:
    Ref<GameObject> pole;

    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
