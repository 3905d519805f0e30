#pragma once
// A plain character controller on the engine's own input axes (keyboard or game pad): walks and
// turns a frame at a time, sinks until a short ray finds the ground, plays a walk or walk-back
// animation, and quits the app on the back key. Movement uses the input read the frame before.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Animator;

class PlayerMove : public Behaviour {
    FURROW_TYPE(PlayerMove)

public:
    Ref<Transform> pausePanel;
    float frwspeed = 17.0f;   // forwards and backwards, units per second at full input
    float bckspeed = 10.0f;   // not used
    float rotatespeed = 100.0f;  // degrees per second at full input
    float distanceToGrounded = 0.5f;
    float DownAccel = 1.0f;   // fall speed while off the ground, units per second
    int boost = 0;            // 1 once the run button was pressed
    bool isboost = false;     // set by BoostRun, never cleared
    float x = 0.0f;           // back-key latch
    float frwd = 0.0f;        // forward input of the current frame
    float back = 0.0f;        // turning input of the current frame
    int ground = 0;           // layer mask of what counts as ground (none until the scene sets it)
    Ref<Animator> anim;       // the one on this object, taken before the first frame

    void clickPause();
    void BoostRun();
    /// Whether a ray of distanceToGrounded straight down from the character meets the ground.
    bool Grounded() const;
    /// Quits on the first frame the back key is held.
    void Exit();
    void horemovement();
    void inputmanager();

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<PlayerMove>& m);
};

}  // namespace furrow
