/*
 * Offers a fruit by the plot's own tag and moves it to the cart when its button is pressed.
 * on_trigger_enter only shows a button; the click methods change the state through move_to_cart,
 * which clears the flag that on_trigger_enter tests. The flags belong to each plot object, so a
 * button has to call the plot that showed it.
 */
#include "tasks/fruitmanager.hpp"

#include "platform/physics/collider.hpp"
#include "tasks/cart_guidance.hpp"
#include "tasks/cart_objeccts_manager.hpp"

namespace furrow {
namespace {

/// The fruit leaves the plot for the cart and its button goes.
void move_to_cart(bool& still_there, GameObject& on_plot, GameObject& on_cart, GameObject& button) {
    // The flag comes in by reference, so the plot's own member changes. After Tomatoclick istomato
    // is false, and the next visit of the horse leaves btntomato hidden.
    still_there = false;
    on_plot.set_active(false);
    on_cart.set_active(true);
    button.set_active(false);
}

}  // namespace

// The entering object must be the horse, while the fruit is chosen by this plot's tag. No leave
// handler exists here, so a shown button stays until it is pressed.
void fruitmanager::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Horse")) return;
    const GameObject& plot = game_object();
    if (plot.compare_tag("bnana") && isbana) btnbnana->set_active(true);
    if (plot.compare_tag("tomato") && istomato) btntomato->set_active(true);
    if (plot.compare_tag("pineapple") && ispineappple) btnpineapple->set_active(true);
    if (plot.compare_tag("pomgranate") && ispomgranate) btnpomegranate->set_active(true);
}

void fruitmanager::Bnanaclick() { move_to_cart(isbana, *bnana, *bnana2, *btnbnana); }
void fruitmanager::Tomatoclick() { move_to_cart(istomato, *tomato, *tomato2, *btntomato); }
void fruitmanager::Pineappleclick() { move_to_cart(ispineappple, *pineaple, *pineaple2, *btnpineapple); }

void fruitmanager::Pomgranateclick() {
    move_to_cart(ispomgranate, *Pomegranate, *Pomegranate2, *btnpomegranate);
    marker_of_tagged("pineapple").set_active(false);
    // Set through the class, so it is shared by all carts rather than tied to one cart object.
    CartObjecctsManager::status = true;
    marker_of_tagged("Dropping").set_active(true);
}

void fruitmanager::fields(FieldVisitor& v) {
    v("bnana", bnana);
    v("pineaple", pineaple);
    v("tomato", tomato);
    v("Pomegranate", Pomegranate);
    v("bnana2", bnana2);
    v("pineaple2", pineaple2);
    v("tomato2", tomato2);
    v("Pomegranate2", Pomegranate2);
    v("btnbnana", btnbnana);
    v("btntomato", btntomato);
    v("btnpineapple", btnpineapple);
    v("btnpomegranate", btnpomegranate);
    v("isbana", isbana);
    v("istomato", istomato);
    v("ispineappple", ispineappple);
    v("ispomgranate", ispomgranate);
}

void fruitmanager::methods(MethodTable<fruitmanager>& m) {
    m.add("Bnanaclick", &fruitmanager::Bnanaclick);
    m.add("Tomatoclick", &fruitmanager::Tomatoclick);
    m.add("Pineappleclick", &fruitmanager::Pineappleclick);
    m.add("Pomgranateclick", &fruitmanager::Pomgranateclick);
}

}  // namespace furrow
