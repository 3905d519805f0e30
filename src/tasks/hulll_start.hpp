#pragma once
// A trigger that notes in the log when the vehicle ("Player") drives into it.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class HulllStart : public Behaviour {
    FURROW_TYPE(HulllStart)

public:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace furrow
