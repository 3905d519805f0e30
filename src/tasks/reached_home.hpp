#pragma once
// Home: in levels 0 and 1 the player, in level 2 the horse, reaching the home trigger completes
// the level 5 s later and switches on the home camera. Each arrival schedules its own completion.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class UIHandler;

class ReachedHome : public Behaviour {
    FURROW_TYPE(ReachedHome)

public:
    Ref<UIHandler> UIHandlerScript;
    Ref<GameObject> Camera;
    /// Declared shared flag; nothing uses it.
    static inline bool HomeEntringCheck = false;

    /// Completes the level (called by name 5 s after an arrival).
    void GameComplete();

    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ReachedHome>& m);
};

}  // namespace furrow
