/*
 * Completes the level once a vehicle has stayed parked long enough. Enter and leave reports keep a
 * count of vehicle colliders inside, and that count arms or disarms the stay; stay reports then
 * advance the time and fill the bar. When the time is reached the level completes directly, or
 * through ending_show if an ending is wanted. parkingBar may be unset, whereas the ending needs
 * both vehicleControls and animationParticals.
 */
#include "tasks/parking_controller.hpp"

#include "core/preference_keys.hpp"
#include "core/scene_lookup.hpp"
#include "levels/ui_handler.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/image.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr std::string_view kVehicleTag = "Vehicle";
constexpr int kCollidersToPark = 4;      // the timer runs with more than three inside
constexpr float kHiddenBarMax = 5.0f;    // the value the hide call passes; unused when hiding
constexpr float kEndingShowSeconds = 5.0f;

bool is_vehicle(const Collider& c) { return c.game_object().compare_tag(kVehicleTag); }

void complete_level() { required_component<UIHandler>("Canvas").GameComplete(); }

}  // namespace

void ParkingController::on_trigger_enter(Collider& other) {
    if (!is_vehicle(other)) return;
    ++triggerCounter;
    // Every further entry while parked restarts the stay from 0.
    if (triggerCounter >= kCollidersToPark) {
        currentStayTime = 0.0f;
        isVehicleStayInParking = true;
    }
}

void ParkingController::on_trigger_leave(Collider& other) {
    if (!is_vehicle(other)) return;
    --triggerCounter;
    // Going from five colliders to four keeps the stay running; from four to three ends it and
    // hides the bar. currentStayTime is left as it is, because the next entry that reaches four
    // resets it.
    if (triggerCounter < kCollidersToPark) {
        isVehicleStayInParking = false;
        if (parkingBar) FilledParkingSprite(0.0f, kHiddenBarMax);
    }
}

// Reported once per step for every tagged collider inside, so four colliders advance the timer
// four times a step.
void ParkingController::on_trigger_stay(Collider& other) {
    if (!is_vehicle(other) || !isVehicleStayInParking) return;
    currentStayTime += game_time().delta_time;
    if (parkingBar) FilledParkingSprite(currentStayTime, timeRequiredForParkingStay);
    // With a required stay of 2 s, a delta of 0.02 s and four colliders, each step adds 0.08 s, so
    // the stay is complete after about 25 steps.
    if (currentStayTime < timeRequiredForParkingStay) return;
    // Cleared before completing, so the other colliders' reports in the same step return at the
    // guard above and do not complete the level again.
    isVehicleStayInParking = false;
    if (isPlayEndingAnimation) {
        showEndingAnimationToUser();
        return;
    }
    if (parkingBar) bar_panel().set_active(false);
    complete_level();
}

// Callers check parkingBar first. A val of 0 hides the panel and never reaches the division; a val
// of 1 with maxVal 4 shows it filled to 0.25.
void ParkingController::FilledParkingSprite(float val, float maxVal) {
    GameObject& panel = bar_panel();
    if (val > 0.0f) {
        panel.set_active(true);
        parkingBar->set_fill_amount(val / maxVal);
    } else {
        panel.set_active(false);
    }
}

void ParkingController::showEndingAnimationToUser() { start_sequence(ending_show()); }

// Runs as a sequence so the effect can play for 5 s before the level completes. The controls are
// hidden meanwhile.
Sequence ParkingController::ending_show() {
    if (parkingBar) bar_panel().set_active(false);
    prefs().set_float(kBrake, 1.0f);
    for (Transform* marking : transform().children()) marking->game_object().set_active(false);
    vehicleControls->set_active(false);
    animationParticals->set_active(true);
    co_await seconds(kEndingShowSeconds);
    // Written again after the wait, so a brake value changed during the show is set back to 1.
    prefs().set_float(kBrake, 1.0f);
    animationParticals->set_active(false);
    complete_level();
}

// The bar's parent is switched rather than the bar, so whatever else sits under that parent shows
// and hides with it.
GameObject& ParkingController::bar_panel() const {
    Transform* parent = parkingBar->transform().parent();
    if (!parent) throw MissingObjectError("'" + parkingBar->game_object().name() + "' has no parent");
    return parent->game_object();
}

void ParkingController::fields(FieldVisitor& v) {
    v("timeRequiredForParkingStay", timeRequiredForParkingStay);
    v("triggerCounter", triggerCounter);
    v("isVehicleStayInParking", isVehicleStayInParking);
    v("currentStayTime", currentStayTime);
    v("parkingBar", parkingBar);
    v("animationParticals", animationParticals);
    v("isPlayEndingAnimation", isPlayEndingAnimation);
    v("vehicleControls", vehicleControls);
}

void ParkingController::methods(MethodTable<ParkingController>& m) {
    m.add("showEndingAnimationToUser", &ParkingController::showEndingAnimationToUser);
}

}  // namespace furrow
