#pragma once
// Taking up the horse cart: while the horse stands in the cart's trigger, the cart "cartL2" is
// put at the hitch "CartParent", starts following the horse and its wheels start turning (the
// wheel behaviour on each object tagged "wheel" is enabled).

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

/// The cart's pick-up trigger.
class CartManagement : public Behaviour {
    FURROW_TYPE(CartManagement)

public:
    void on_trigger_stay(Collider& other) override;
};

/// The cart "cartL2": keeps its distance to the followed object, position only.
class CartFollowtoPlayer : public Behaviour {
    FURROW_TYPE(CartFollowtoPlayer)

public:
    Ref<GameObject> player;
    /// Own position minus the followed object's, taken when the behaviour first runs.
    Vec3 offset{0.0f};

    void on_first_frame() override;
    void on_after_frame() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
