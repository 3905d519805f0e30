#pragma once
// A hazard (a river, a ditch): while the player, the horse or a mount stays in its trigger, every
// physics step schedules a failure of the level 3 s later. None is ever cancelled.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class GameoverManager : public Behaviour {
    FURROW_TYPE(GameoverManager)

public:
    /// Fails the level (called by name 3 s after a contact).
    void gameover();

    void on_trigger_stay(Collider& other) override;
    static void methods(MethodTable<GameoverManager>& m);
};

}  // namespace furrow
