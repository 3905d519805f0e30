#pragma once
// A trigger that removes whatever tagged "cutter" enters it.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class collosion : public Behaviour {
    FURROW_TYPE(collosion)

public:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace furrow
