#pragma once
// The garage ("Garage"): one vehicle of the row shown at a time with its price, or none once
// owned; browsing, buying with the money in "TotalEarning", the reward of 500, and leaving with
// the shown vehicle as the choice "Auto" for the episodes.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Text;

class Garage_Manager : public Behaviour {
    FURROW_TYPE(Garage_Manager)

public:
    Ref<GameObject> cameraclose;                   // hidden when the garage is left
    Ref<GameObject> _Loading;                      // loading overlay, shown when the garage is left
    int index = 0;                                 // the vehicle shown (the editor's value is shown first)
    Ref<GameObject> _Buy;                          // the buy button
    Ref<GameObject> _Next;                         // carries the button that leaves for the episode selection
    Ref<Text> _TotalEarning;                       // the money; its object has an Animation with "Blinko"
    Ref<Text> _Curent_Auto_Price;                  // the shown vehicle's price, empty once owned
    Ref<GameObject> _Container;                    // the vehicle row
    Ref<GameObject> _Specs;                        // not consulted
    std::string _BusBodyMat, _Mat1, _Mat2, _Mat3;  // materials, not consulted

    void N();  // next vehicle; nothing on the last
    void P();  // previous vehicle; nothing on the first
    /// Buys the shown vehicle when the money covers its price; otherwise nothing, silently.
    void _Buy_Auto();
    /// The reward: 500 more money, and the money blinks.
    void WatchThis();
    void Next();  // leaves for "EpisodeSelection" with the shown vehicle chosen
    void Back();  // back to "Menu"
    /// Shows the shown vehicle's price and the buttons its ownership allows.
    void Bought_Or_Not_Check();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<Garage_Manager>& m);

private:
    void show_money(int money);
    void set_next_interactable(bool on);
};

}  // namespace furrow
