/*
 * Drives a fill bar and a timed switch of objects and cameras from trigger reports. Entering and
 * leaving only show or hide the bar panel, while each stay report adds to barValue, redraws the
 * bar and starts the hand_over sequence through Auto_Resume. WaitforParking reaches the same
 * sequence without a collider. A sequence runs on after its handler returns and uses the object
 * references only once its waits end, so they must still be set then.
 */
#include "tasks/parking_manager.hpp"

#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/image.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kTrolleyTag = "Trolly";
constexpr float kBarStep = 0.1f;
constexpr float kFreezeDelay = 0.4f;

bool is_trolley(const Collider& c) { return c.game_object().compare_tag(kTrolleyTag); }

}  // namespace

void ParkingManager::on_trigger_enter(Collider& other) {
    if (is_trolley(other)) parkingImageBar->set_active(true);
}

void ParkingManager::on_trigger_leave(Collider& other) {
    if (is_trolley(other)) parkingImageBar->set_active(false);
}

// Every stay report starts its own hand-over and none is cancelled: a single step inside is
// enough, and the later ones repeat the same switches.
void ParkingManager::on_trigger_stay(Collider& other) {
    if (!is_trolley(other)) return;
    barValue += kBarStep;
    // With the defaults the first report gives 1.1 / 10 = 0.11, and a full bar takes about 90
    // reports.
    set_bar_fill(barValue / BarMaxValue);
    Auto_Resume();
}

void ParkingManager::WaitforParking() {
    // The fill is barValue itself here, so from the default of 1 the bar shows full.
    while (barValue <= 1.0f) {
        barValue += kBarStep;
        set_bar_fill(barValue);
    }
    Auto_Resume();
    log_info("Stoped here");
}

void ParkingManager::Auto_Resume() { start_sequence(hand_over()); }

Sequence ParkingManager::hand_over() {
    co_await seconds(kFreezeDelay);
    RigidBody* body = Truck->get_component<RigidBody>();
    // This check comes before the switches below, so a truck without a body ends the sequence with
    // objects and cameras as they were.
    if (!body) throw MissingObjectError("'" + Truck->name() + "' has no RigidBody");
    body->is_kinematic = true;
    co_await seconds(WaitTime);
    // Showing runs before hiding, so an object in both lists ends up hidden.
    for (const Ref<GameObject>& o : objectShoable) o->set_active(true);
    for (const Ref<GameObject>& o : objectHideable) o->set_active(false);
    parkingImageBar->set_active(false);
    Cameraa->set_active(true);
    TruckCameraa->set_active(false);
    Thirdperson->set_active(true);
}

void ParkingManager::set_bar_fill(float amount) {
    GameObject& fill = parkingImageBar->transform().child(0)->game_object();
    Image* image = fill.get_component<Image>();
    if (!image) throw MissingObjectError("'" + fill.name() + "' has no Image");
    image->set_fill_amount(amount);
}

void ParkingManager::fields(FieldVisitor& v) {
    v("WaitTime", WaitTime);
    v("objectShoable", objectShoable);
    v("objectHideable", objectHideable);
    v("Truck", Truck);
    v("Thirdperson", Thirdperson);
    v("parkingImageBar", parkingImageBar);
    v("Cameraa", Cameraa);
    v("TruckCameraa", TruckCameraa);
    v("barValue", barValue);
    v("BarMaxValue", BarMaxValue);
}

void ParkingManager::methods(MethodTable<ParkingManager>& m) {
    m.add("Auto_Resume", &ParkingManager::Auto_Resume);
    m.add("WaitforParking", &ParkingManager::WaitforParking);
}

}  // namespace furrow
