#include "vehicles/steering_wheel_extension.hpp"

#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {

void SteeringWheelExtension::wheel_turned() {
    // normalized() is wheelAngle / maxSteeringAngle, and 0 rather than NaN for a lock of 0.
    prefs().set_float(kSteer, normalized());
}

void SteeringWheelExtension::fields(FieldVisitor& v) {
    SteeringWheel::fields(v);
    // The game's names share the package's values, so either name may set them.
    v("maxSteeringAngle", maximum_angle);
    float released = releasedSpeed();
    v("releasedSpeed", released);
    if (released != releasedSpeed()) release_speed = released * kReleaseSpeedFactor;
    float wheel = wheelAngle();
    v("wheelAngle", wheel);
    if (wheel != wheelAngle()) set_angle(wheel);
    // Read-outs.
    float previous = wheelPrevAngle();
    v("wheelPrevAngle", previous);
    Vec3 euler = localEulerAngles();
    v("localEulerAngles", euler);
}

}  // namespace furrow
