/*
 * Keeps the garage screen in step with the stored money, prices and ownership. on_first_frame
 * prepares the stored values, then N and P move `index` along the row and Bought_Or_Not_Check
 * redraws the price and buttons for it. Buying and the reward store the new sum and show that same
 * figure. `index` links all of these steps, and Next stores it as the player's choice.
 */
#include "episodes/garage_manager.hpp"

#include "core/preference_keys.hpp"
#include "episodes/vehicle_row.hpp"
#include "platform/effects/animation.hpp"
#include "platform/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr int kFirstPrice = 3000;  // added to every vehicle's price but the first, once
constexpr int kReward = 500;
constexpr const char* kBlinkClip = "Blinko";

}  // namespace

void Garage_Manager::on_first_frame() {
    prefs().set_int(kAutoMobile00, 1);
    prefs().set_int(kAuto, index);
    show_money(prefs().get_int(kTotalEarning, 0));
    // The stored flag limits the price rise to one visit; without it each return to the garage
    // would add another 3000.
    if (prefs().get_int(kStartedFirstTime, 0) == 0) {
        prefs().set_int(kStartedFirstTime, 1);
        Transform& row = _Container->transform();
        // Child 0 is left out, so its price stays as stored. For the others 3000 is added to what
        // is there: no stored price gives 3000, a stored 2000 gives 5000.
        for (int k = 1; k < row.child_count(); ++k) {
            std::string key = cost_key(row.child(k)->game_object().name());
            int price = prefs().get_int(key, 0) + kFirstPrice;
            prefs().set_int(key, price);
            log_info(std::to_string(price));
        }
    }
    Bought_Or_Not_Check();
}

void Garage_Manager::Bought_Or_Not_Check() {
    const Transform& row = _Container->transform();
    _Curent_Auto_Price->text = std::to_string(vehicle_price(row, index));
    // Buying and leaving exclude each other: an owned vehicle can be taken but not bought, and one
    // not owned can only be bought.
    if (vehicle_owned(row, index)) {
        set_next_interactable(true);
        _Curent_Auto_Price->text.clear();
        _Buy->set_active(false);
    } else {
        set_next_interactable(false);
        _Buy->set_active(true);
    }
}

void Garage_Manager::N() {
    // The helper returns false at the end of the row, and the display is then left as it is.
    if (show_next_vehicle(_Container->transform(), index)) Bought_Or_Not_Check();
}

void Garage_Manager::P() {
    if (show_previous_vehicle(_Container->transform(), index)) Bought_Or_Not_Check();
}

void Garage_Manager::_Buy_Auto() {
    const Transform& row = _Container->transform();
    int money = prefs().get_int(kTotalEarning, 0);
    int price = vehicle_price(row, index);
    // Money equal to the price is enough: 3000 against a price of 3000 buys the vehicle and leaves
    // 0. The balance therefore cannot go negative through a purchase.
    if (money < price) return;
    prefs().set_int(kTotalEarning, money - price);
    show_money(money - price);
    store_vehicle_owned(row, index);
    // These three lines give the owned state of Bought_Or_Not_Check without another look-up, so
    // the two places must change together.
    _Curent_Auto_Price->text.clear();
    _Buy->set_active(false);
    set_next_interactable(true);
}

void Garage_Manager::WatchThis() {
    int money = prefs().get_int(kTotalEarning, 0) + kReward;
    prefs().set_int(kTotalEarning, money);
    show_money(money);
    // The animation sits on the object that carries the money text. The reward is stored and shown
    // before the look-up, so it stands even if the exception below is thrown.
    GameObject& label = _TotalEarning->game_object();
    Animation* blink = label.get_component<Animation>();
    if (!blink) throw MissingObjectError("'" + label.name() + "' has no Animation");
    blink->cross_fade(kBlinkClip);
}

void Garage_Manager::Next() {
    _Loading->set_active(true);
    cameraclose->set_active(false);
    // Browsing changes only `index`, so the choice has to be stored here for the episodes to use
    // the vehicle shown. Back leaves without this step.
    prefs().set_int(kAuto, index);
    world().load_scene_async("EpisodeSelection");
}

void Garage_Manager::Back() {
    _Loading->set_active(true);
    cameraclose->set_active(false);
    world().load_scene("Menu");
}

void Garage_Manager::show_money(int money) { _TotalEarning->text = std::to_string(money); }

// `_Next` refers to the object, not to its Button, so the component is looked up on each call and
// a missing one throws.
void Garage_Manager::set_next_interactable(bool on) {
    Button* button = _Next->get_component<Button>();
    if (!button) throw MissingObjectError("'" + _Next->name() + "' has no Button");
    button->interactable = on;
}

void Garage_Manager::fields(FieldVisitor& v) {
    v("cameraclose", cameraclose);
    v("_Loading", _Loading);
    v("index", index);
    v("_Buy", _Buy);
    v("_Next", _Next);
    v("_TotalEarning", _TotalEarning);
    v("_Curent_Auto_Price", _Curent_Auto_Price);
    v("_Container", _Container);
    v("_Specs", _Specs);
    v("_BusBodyMat", _BusBodyMat);
    v("_Mat1", _Mat1);
    v("_Mat2", _Mat2);
    v("_Mat3", _Mat3);
}

void Garage_Manager::methods(MethodTable<Garage_Manager>& m) {
    m.add("N", &Garage_Manager::N);
    m.add("P", &Garage_Manager::P);
    m.add("_Buy_Auto", &Garage_Manager::_Buy_Auto);
    m.add("WatchThis", &Garage_Manager::WatchThis);
    m.add("Next", &Garage_Manager::Next);
    m.add("Back", &Garage_Manager::Back);
    m.add("Bought_Or_Not_Check", &Garage_Manager::Bought_Or_Not_Check);
}

}  // namespace furrow
