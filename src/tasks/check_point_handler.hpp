#pragma once
// On the vehicle of the checkpoint route: counts the checkpoints ("checkpoint") it drives into,
// in any order, moving the minimap guidance to the next one; the fifth completes the level.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class MinimapMarker;

class CheckPointHandler : public Behaviour {
    FURROW_TYPE(CheckPointHandler)

public:
    std::vector<Ref<GameObject>> Checkponits;  // route order, each with a minimap marker
    Ref<GameObject> particle;                  // shown by GameComplate
    int Counter = 0;                           // index of the current checkpoint
    bool istrigger = false;                    // inside a checkpoint that was already counted

    /// Shows the effect and completes the level (for a control or event in the scene).
    void GameComplate();

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<CheckPointHandler>& m);

private:
    /// The minimap marker of the checkpoint at this index of the route.
    MinimapMarker& marker(int index) const;
};

}  // namespace furrow
