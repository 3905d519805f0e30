#pragma once
// A point of the episode's field route. Reaching it shows the next point, advances the
// episode's drop stop, and in episodes 1 to 3 the points named "4", "8" and "12" close one field
// and open the next, clearing the field marks. Numbered points ("1" to "18") hide when reached;
// a point with another name stays and counts again on every entry.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class GameManager;

class PointActivator : public Behaviour {
    FURROW_TYPE(PointActivator)

public:
    Ref<GameObject> activateNextPoint;  // hidden at start, shown when this point is reached
    Ref<GameManager> gameManagerObjects;

    /// Destroys every object tagged "marks".
    void disableAllMarks();

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<PointActivator>& m);
};

}  // namespace furrow
