#pragma once
// People in the episodes: a walker that goes from waypoint to waypoint for ever, and the target
// volumes where people leave the scene.

#include "platform/behaviour.hpp"

namespace furrow {

class Collider;

/// How fast a WPSManager walks, units a second.
inline constexpr float kWalkSpeed = 8.0f;

/// Walks at 8 units a second straight at its current waypoint, facing it squarely. The
/// waypoints are the children of `WPSObj`, each a trigger tagged "WP"; entering one moves on to
/// the next, and after the last back to the first.
class WPSManager : public Behaviour {
    FURROW_TYPE(WPSManager)

public:
    int i = 0;               // the current waypoint (the editor's value is the first)
    Ref<Transform> Target;   // child i of WPSObj
    Ref<GameObject> WPSObj;  // parent of the waypoints

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
};

/// A target volume: a collider tagged "People" that enters is logged and hidden.
class TargetEntered : public Behaviour {
    FURROW_TYPE(TargetEntered)

public:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace furrow
