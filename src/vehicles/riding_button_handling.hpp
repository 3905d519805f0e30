#pragma once
// The hand-over between the walking farmer and one machine, driven by the get-in and get-out
// buttons. On foot the machine is frozen: its rigid body is kinematic and its behaviours are off,
// so the driving controls do nothing. Getting in makes the body simulated at once and brings the
// machine's behaviours and riding controls to life InvokeTimeforMachine seconds later; getting
// out freezes it at once and brings the farmer back, at the seat anchor, InvokeTime seconds later.
// Every hand-over shows the cut-away camera for CameraWaitTime seconds.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;
class Button;
class ParticleSystem;

class RidingButtonHandling : public Behaviour {
    FURROW_TYPE(RidingButtonHandling)

public:
    Ref<Button> Ridingbutton;
    Ref<Button> UnRidingbutton;
    std::vector<Ref<GameObject>> HideableObject;  // shown on foot; paired by index with ShowableObject
    std::vector<Ref<GameObject>> ShowableObject;  // shown while riding (the machine's controls)
    std::vector<Ref<GameObject>> RotatingObjects;  // not used
    Ref<GameObject> RidingPointGameobject;
    Ref<GameObject> DriverPerson;  // the seated driver model
    Ref<Animator> DriverAnim;      // its bool "riding"
    Ref<GameObject> ThirdPerson;   // the walking farmer
    Ref<GameObject> Machine;
    Ref<GameObject> MachineCamera;
    Ref<GameObject> ThirdpersonCamera;
    std::vector<Ref<GameObject>> HideAbleMachineButton;  // not used
    Ref<GameObject> SliderBar;          // the task progress panel, shown while riding
    Ref<GameObject> CameraTrauck;       // the cut-away camera
    Ref<GameObject> CameraTruckFollow;  // carries the vehicle follow camera
    float CameraWaitTime = 2.0f;
    Ref<ParticleSystem> ps;  // not used
    float InvokeTime = 1.0f;            // get-out until the farmer reappears
    float InvokeTimeforMachine = 1.0f;  // get-in until the machine's behaviours run
    int LevelNO = 0;

    /// Get-in button. `currentBtn` is the pressed button's own object (may be null).
    void MachineEnabvlingComponent(GameObject* currentBtn);
    /// Get-out button.
    void MachineDisabvlingComponent();
    /// The second half of getting in: the machine's behaviours on, riding controls shown.
    void Enabling();
    /// The second half of getting out: the farmer and his camera back, the seated driver gone.
    void thirdPerson();
    /// The farmer's side of getting in: buttons hidden, seated driver shown, farmer to the seat.
    void PlayerDisabvlingComponent();
    /// The farmer's side of getting out: get-in shown, farmer detached where the seat now is.
    void PlayerEnabvlingComponent();

    /// Cut-away at get-in: the follow camera takes over when it ends.
    Sequence CameraWaitOn();
    /// Cut-away at get-out: the follow camera stops at once.
    Sequence CameraWaitOff();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<RidingButtonHandling>& m);

private:
    /// Switches every behaviour of the machine's own object that takes part in driving.
    void switch_machine_behaviours(bool on);
    /// Switches the follow camera on CameraTruckFollow.
    void switch_follow_camera(bool on);
    /// Emission of the exhaust on the scene object "smoke".
    static void set_smoke(bool on);
    /// Shows the riding-time objects and hides the on-foot ones, or the other way round.
    void swap_objects(bool riding);
    /// A new hand-over replaces the pending steps of the last one.
    void cancel_pending_hand_over();
};

}  // namespace furrow
