#pragma once
// A marker a scene may put on a get-out button: no fields, nothing done.

#include "platform/behaviour.hpp"

namespace furrow {

class UnridingButtonHandler : public Behaviour {
    FURROW_TYPE(UnridingButtonHandler)
};

}  // namespace furrow
