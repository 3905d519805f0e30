#pragma once
// The master-volume family ("vol", 1 = muted): the engine's master volume, 0 or 1. The object's
// first child is the indicator shown while sound is on, its second the one shown while muted.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class SoundController : public Behaviour {
    FURROW_TYPE(SoundController)

public:
    /// Sound on: master volume 1.
    void OnButton();
    /// Sound off: master volume 0.
    void OffButton();

    void on_first_frame() override;
    static void methods(MethodTable<SoundController>& m);

private:
    void indicator(int child, bool shown);
};

}  // namespace furrow
