#include "tasks/boriwala_farmer_movement.hpp"

#include <string_view>

#include "core/preference_keys.hpp"
#include "platform/effects/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world.hpp"
#include "tasks/pic_objec_script.hpp"
#include "vehicles/farmer_movement.hpp"

namespace furrow {
namespace {

constexpr std::string_view kBlend = "Blend";
constexpr std::string_view kSacks = "bori";      // the sacks (in level 8 the sack pile)
constexpr std::string_view kTrolley = "Trolly";
constexpr int kLoadingLevel = 8;  // the level that loads the trolley instead of unloading it

constexpr float kStanding = 0.0f, kWalking = 0.3f, kPickingUp = 0.6f;
constexpr float kStandingLoaded = 1.0f, kWalkingLoaded = 1.5f, kPuttingDown = 1.8f;
constexpr float kStandingSpeed = 1.3f, kPickingUpSpeed = 0.2f, kPuttingDownSpeed = 0.4f;

}  // namespace

void BoriwalaFarmerMovement::on_first_frame() { game_time().time_scale = 1.0f; }

void BoriwalaFarmerMovement::on_physics_step() {
    WalkStep step = joystick_walk_step(ForwardSpeed, RotationSpeed);
    if (step.moving()) {
        anim->speed = 1.0f;
        anim->set_float(kBlend, IsPickedBoriUp ? kWalkingLoaded : kWalking);
        transform().rotate(kUp, step.turn);
    } else if (!IsPressed) {
        if (IsPickedBoriUp)
            anim->set_float(kBlend, kStandingLoaded);
        else
            pose(kStanding, kStandingSpeed);
    }
    // A pick-up or put-down in progress does not hold him in place.
    transform().translate(kForward * step.advance);
}

// ---- picking up and putting down ---------------------------------------------------------------

void BoriwalaFarmerMovement::PicBori() {
    IsPressed = true;
    pose(kPickingUp, kPickingUpSpeed);
    start_sequence(picBoriIdle());
}

Sequence BoriwalaFarmerMovement::picBoriIdle() {
    co_await seconds(0.3);
    IsPickedBoriUp = true;
    IsPressed = false;
}

void BoriwalaFarmerMovement::DropBori() {
    IsPressed = true;
    start_sequence(dropBoriIdle());
}

Sequence BoriwalaFarmerMovement::dropBoriIdle() {
    co_await seconds(0.1);
    pose(kPuttingDown, kPuttingDownSpeed);
    co_await seconds(0.5);
    IsPickedBoriUp = false;
    IsPressed = false;
}

void BoriwalaFarmerMovement::pose(float blend, float speed) {
    anim->speed = speed;
    anim->set_float(kBlend, blend);
}

// ---- the pick and drop buttons -----------------------------------------------------------------

// Which button a place offers: in the loading level the sack pile is where he picks and the
// trolley where he drops; in the other goods levels the other way round.
BoriwalaFarmerMovement::Place BoriwalaFarmerMovement::place_of(const Collider& other) {
    const GameObject& place = other.game_object();
    bool sacks = place.compare_tag(kSacks);
    if (!sacks && !place.compare_tag(kTrolley)) return Place::none;
    bool loading = prefs().get_int(kLevelNo, 0) == kLoadingLevel;
    return sacks == loading ? Place::pick : Place::drop;
}

void BoriwalaFarmerMovement::on_trigger_enter(Collider& other) {
    Place place = place_of(other);
    if (place == Place::none) return;
    // Free hands are offered the pick button at the pick place, full ones the drop button at the
    // drop place.
    bool hands_free = pos->status;
    if (hands_free && place == Place::pick) picButton->set_active(true);
    if (!hands_free && place == Place::drop) dropButton->set_active(true);
}

void BoriwalaFarmerMovement::on_trigger_leave(Collider& other) {
    // Leaving hides the button of that place, whatever the hands hold.
    Place place = place_of(other);
    if (place == Place::pick) picButton->set_active(false);
    if (place == Place::drop) dropButton->set_active(false);
}

void BoriwalaFarmerMovement::fields(FieldVisitor& v) {
    v("dropButton", dropButton);
    v("picButton", picButton);
    v("pos", pos);
    v("ForwardSpeed", ForwardSpeed);
    v("RotationSpeed", RotationSpeed);
    v("anim", anim);
    v("IsPickedBoriUp", IsPickedBoriUp);
    v("IsPressed", IsPressed);
}

void BoriwalaFarmerMovement::methods(MethodTable<BoriwalaFarmerMovement>& m) {
    m.add("PicBori", &BoriwalaFarmerMovement::PicBori);
    m.add("DropBori", &BoriwalaFarmerMovement::DropBori);
}

}  // namespace furrow
