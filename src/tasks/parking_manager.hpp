#pragma once
// The trolley zone: while the trolley ("Trolly") is inside, a bar fills and every stay report
// starts a hand-over that freezes the truck and switches the player from the truck to the
// character on foot, with its camera.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class ParkingManager : public Behaviour {
    FURROW_TYPE(ParkingManager)

public:
    float WaitTime = 1.0f;  // seconds between freezing the truck and the hand-over
    std::vector<Ref<GameObject>> objectShoable;   // activated at the hand-over
    std::vector<Ref<GameObject>> objectHideable;  // deactivated at the hand-over
    Ref<GameObject> Truck;                        // carries the rigid body that is frozen
    Ref<GameObject> Thirdperson;
    Ref<GameObject> parkingImageBar;  // the bar panel; child 0 carries the filled image
    Ref<GameObject> Cameraa;
    Ref<GameObject> TruckCameraa;
    float barValue = 1.0f;
    float BarMaxValue = 10.0f;

    /// Starts one hand-over: 0.4 s, truck frozen, WaitTime s, then objects and cameras switched.
    void Auto_Resume();
    /// Fills the bar at once and starts a hand-over (for a control or event in the scene).
    void WaitforParking();

    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ParkingManager>& m);

private:
    Sequence hand_over();
    void set_bar_fill(float amount);
};

}  // namespace furrow
