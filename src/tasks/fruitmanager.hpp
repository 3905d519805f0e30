#pragma once
// A fruit plot of the horse-cart level. Its own tag ("bnana", "tomato", "pineapple",
// "pomgranate") says which fruit it offers: when the horse enters while that fruit is still on
// the plot, the fruit's pick button is shown, and pressing it moves the fruit onto the cart.
// Picking the pomegranate marks the cart full and moves the guidance to the drop zone.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class fruitmanager : public Behaviour {
    FURROW_TYPE(fruitmanager)

public:
    // The fruit on the plot.
    Ref<GameObject> bnana, pineaple, tomato, Pomegranate;
    // The fruit on the cart.
    Ref<GameObject> bnana2, pineaple2, tomato2, Pomegranate2;
    // The pick buttons.
    Ref<GameObject> btnbnana, btntomato, btnpineapple, btnpomegranate;
    // Still on the plot.
    bool isbana = true, istomato = true, ispineappple = true, ispomgranate = true;

    void Bnanaclick();
    void Tomatoclick();
    void Pineappleclick();
    /// Also marks the cart full and moves the guidance to the drop zone.
    void Pomgranateclick();

    void on_trigger_enter(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<fruitmanager>& m);
};

}  // namespace furrow
