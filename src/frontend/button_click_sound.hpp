#pragma once
// A button's click: plays the audio source on this behaviour's own object. Any button that
// should click lists ClickSound among its listeners.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Buttonclicksound : public Behaviour {
    FURROW_TYPE(Buttonclicksound)

public:
    void ClickSound();

    static void methods(MethodTable<Buttonclicksound>& m);
};

}  // namespace furrow
