#pragma once
// The episode's arrival location: the vehicle entering it is parked in a fixed pose, held there
// for a second, and the run is handed to the results scene as a success paying `Earning`.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class TRACTOR_LOCATION : public Behaviour {
    FURROW_TYPE(TRACTOR_LOCATION)

public:
    // Declared, not used.
    Ref<GameObject> Car, Control, Brake, steering, Hud, toolbtn;
    Ref<GameObject> Map;       // the minimap, hidden on arrival
    Ref<GameObject> Location;  // the parking pose
    Ref<GameObject> _Limos;    // the vehicle container; child "Auto" is the driven vehicle
    bool isCheck = false;      // set on arrival; nothing reads it
    Ref<GameObject> cam;       // a camera shown on arrival
    int Earning = 0;           // the episode's pay

    /// Waits 1 s, frees the parked vehicle and hands the run over as a success.
    void freedom();

    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<TRACTOR_LOCATION>& m);

private:
    Sequence release_and_hand_off();
    Transform& vehicle() const;
};

}  // namespace furrow
