#pragma once
// The sack carrier of the goods levels: the joystick walk of FarmerMovement, the carrying poses
// through the animator's "Blend", the short pick-up and put-down sequences, and the pick and drop
// buttons offered at the sacks ("bori") and at the trolley ("Trolly"). In level 8 he loads sacks
// from the pile onto the trolley; in the other goods levels he unloads the trolley.
//
// "Blend": 0 standing, 0.3 walking, 0.6 picking up, 1 standing with a sack, 1.5 walking with a
// sack, 1.8 putting down.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;
class PicObjecScript;

class BoriwalaFarmerMovement : public Behaviour {
    FURROW_TYPE(BoriwalaFarmerMovement)

public:
    Ref<GameObject> dropButton;
    Ref<GameObject> picButton;
    Ref<PicObjecScript> pos;  // its `status`: hands free (pick) or carrying (drop)
    float ForwardSpeed = 0.0f;
    float RotationSpeed = 0.0f;
    Ref<Animator> anim;
    bool IsPickedBoriUp = false;  // carrying a sack
    bool IsPressed = false;       // a pick-up or put-down is playing

    /// Pick button: the pick-up pose, carrying 0.3 s later.
    void PicBori();
    /// Drop button: the put-down pose after 0.1 s, empty-handed 0.5 s after that.
    void DropBori();
    Sequence picBoriIdle();
    Sequence dropBoriIdle();

    void on_first_frame() override;
    void on_physics_step() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<BoriwalaFarmerMovement>& m);

private:
    enum class Place { none, pick, drop };
    /// The role of a volume he touches, in the level stored now.
    static Place place_of(const Collider& other);
    void pose(float blend, float speed);
};

}  // namespace furrow
