#include "vehicles/mobile_input_get.hpp"

#include "core/preference_keys.hpp"
#include "platform/vehicles/vehicle_body.hpp"
#include "platform/vehicles/vehicle_touch_input.hpp"
#include "platform/world.hpp"

namespace furrow {

void MobileInputGet::on_first_frame() {
    vp = game_object().get_component<VehicleBody>();
    setter = world().find_first<VehicleTouchInput>();
}

void MobileInputGet::on_physics_step() {
    if (!setter) return;
    const Vec3 acceleration = world().input().tilt();
    accelerationDelta = acceleration - accelerationPrev;
    accelerationPrev = acceleration;

    // The on-screen component's own steering is not used: the wheel steers, tilt only yaws
    // and pitches (which the body applies in the air).
    vp->set_accelerate_input(setter->accelerate);
    vp->set_brake_input(setter->brake);
    vp->set_steer_input(prefs().get_float(kSteer, 0.0f));
    vp->set_handbrake_input(setter->handbrake);
    vp->set_boost_button(setter->boost);
    vp->set_yaw_input(acceleration.x * flipFactor);
    vp->set_pitch_input(-(acceleration.z * flipFactor));
}

void MobileInputGet::fields(FieldVisitor& v) {
    v("vp", vp);
    v("setter", setter);
    v("steerFactor", steerFactor);
    v("flipFactor", flipFactor);
    v("deltaFactor", deltaFactor);
    v("accelerationPrev", accelerationPrev);
    v("accelerationDelta", accelerationDelta);
}

}  // namespace furrow
