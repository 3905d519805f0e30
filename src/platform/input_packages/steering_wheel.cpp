#include "platform/input_packages/steering_wheel.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Nearer the centre than this (in the rectangle's 0..1 units) a point has no direction.
constexpr float kCentreRadius = 1e-4f;
constexpr float kAtRest = 1e-5f;

}  // namespace

float SteeringWheel::normalized() const { return maximum_angle > 0.0f ? angle_ / maximum_angle : 0.0f; }

void SteeringWheel::set_angle(float degrees) {
    stop_return();
    float limit = std::max(maximum_angle, 0.0f);
    angle_ = std::isfinite(degrees) ? std::clamp(degrees, -limit, limit) : 0.0f;
    turn_image();
    wheel_turned();
}

void SteeringWheel::pointer_down(const PointerEvent& e) {
    if (held_) return;  // one finger steers; another one's press changes nothing
    touch_id_ = e.pointer;
    touch(e.position);
}

void SteeringWheel::drag(const PointerEvent& e) {
    // A drag whose press the wheel did not see (it was hidden meanwhile) starts a touch.
    if (!held_) {
        pointer_down(e);
        return;
    }
    if (e.pointer == touch_id_) touch(e.position);
}

void SteeringWheel::pointer_up(const PointerEvent& e) {
    if (!held_ || e.pointer != touch_id_) return;
    touch(e.position);
    phase_ = Phase::ended;
    touch_id_ = -1;
    held_ = false;
    axis_value_ = 0.0f;
    if (!axis.empty()) World::current().input().set_axis(axis, 0.0f);
    stop_return();
    returning_ = true;
    start_sequence(return_to_centre(return_generation_));
}

void SteeringWheel::touch(const Vec2& position) {
    if (!horizontal_axis_enabled) return;
    touch_point_ = position;
    Vec2 from_centre = position - Vec2(0.5f);
    // A point at the very centre has no angle: it turns nothing (and does not count as the
    // previous angle either).
    bool has_direction = glm::length(from_centre) > kCentreRadius;
    if (const Rect* r = game_object().get_component<Rect>()) from_centre *= r->size;
    float finger = 0.0f;
    if (has_direction) {
        float cosine = glm::dot(glm::normalize(from_centre), Vec2(0.0f, 1.0f));
        finger = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    }
    // Straight above or below the centre the side is the previous point's, so a finger moving
    // onto the vertical line still turns the way it moves.
    bool right = from_centre.x > 0.0f ? true : (from_centre.x < 0.0f ? false : previous_right_);

    if (!held_) {
        held_ = true;
        phase_ = Phase::began;
        stop_return();
        has_previous_ = has_direction;
        if (has_direction) {
            previous_finger_angle_ = finger;
            previous_right_ = right;
        }
        apply();
        return;
    }
    phase_ = Phase::moved;
    if (!has_direction) return;
    if (!has_previous_) {
        previous_finger_angle_ = finger;
        has_previous_ = true;
    }
    float delta = finger - previous_finger_angle_;
    float limit = std::max(maximum_angle, 0.0f);
    angle_ = std::clamp(angle_ + (right ? delta : -delta), -limit, limit);
    previous_finger_angle_ = finger;
    previous_right_ = right;
    apply();
}

void SteeringWheel::apply() {
    turn_image();
    axis_value_ = normalized() * sensitivity;
    if (!axis.empty()) World::current().input().set_axis(axis, axis_value_);
    wheel_turned();
}

void SteeringWheel::turn_image() {
    GameObject* image = wheel_image.get();
    if (!image) image = &game_object();
    image->transform().set_local_euler_angles({0.0f, 0.0f, -angle_});
}

Sequence SteeringWheel::return_to_centre(std::uint64_t generation) {
    while (generation == return_generation_ && std::abs(angle_) >= kAtRest) {
        float step = std::abs(release_speed * game_time().smooth_delta_time);
        if (step > std::abs(angle_))
            angle_ = 0.0f;
        else
            angle_ -= std::copysign(step, angle_);
        turn_image();
        wheel_turned();
        co_await next_frame();
    }
    if (generation == return_generation_) returning_ = false;
}

void SteeringWheel::on_disable() {
    held_ = false;
    touch_id_ = -1;
    phase_ = Phase::none;
    axis_value_ = 0.0f;
    if (!axis.empty() && World::exists()) World::current().input().set_axis(axis, 0.0f);
}

void SteeringWheel::fields(FieldVisitor& v) {
    v("maximum_angle", maximum_angle);
    v("release_speed", release_speed);
    v("sensitivity", sensitivity);
    v("horizontal_axis_enabled", horizontal_axis_enabled);
    v("axis", axis);
    v("wheel_image", wheel_image);
    // A written angle turns the wheel as set_angle does.
    float written = angle_;
    v("angle", written);
    if (written != angle_) set_angle(written);
    // Read-outs: writing them changes nothing.
    float norm = normalized();
    v("normalized", norm);
    float finger = previous_finger_angle_;
    v("previous_finger_angle", finger);
    bool held = held_;
    v("held", held);
    int touch = touch_id_;
    v("touch_id", touch);
    bool back = returning_;
    v("returning", back);
}

}  // namespace furrow
