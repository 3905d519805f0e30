#pragma once
// The on-screen steering wheel of the touch-controls package. A finger on the wheel turns it by
// the change of the finger's angle around the wheel's centre, up to ±maximum_angle (positive is
// clockwise); let go, it turns back to 0 at release_speed degrees per second of smoothed frame
// time, one step per frame. The game extends it (a subclass overriding wheel_turned()) to store
// the normalised angle.
//
// The angle maths: the finger angle is the unsigned angle between up and (point - centre); each
// move adds its change when the point is right of the centre and subtracts it when left (on the
// vertical line through the centre, the previous point's side counts), so turning clockwise
// always adds. A point at the centre itself has no angle and turns nothing. Points are in the
// wheel's rectangle (its Rect's size gives the aspect), with the centre in the middle.

#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {

class SteeringWheel : public Behaviour, public PointerTarget {
    FURROW_TYPE(SteeringWheel)

public:
    enum class Phase { none, began, moved, ended };

    /// Full lock either way, degrees.
    float maximum_angle = 120.0f;
    /// Return speed after release, degrees per second (450: back from full lock in about 0.27 s).
    float release_speed = 450.0f;
    /// The control's horizontal axis is angle / maximum_angle × sensitivity.
    float sensitivity = 1.0f;
    /// When off, touches turn nothing.
    bool horizontal_axis_enabled = true;
    /// An input axis that receives the control's horizontal axis; "" writes none.
    std::string axis;
    /// The picture that turns (local rotation (0, 0, -angle)); the wheel's own object when unset.
    Ref<GameObject> wheel_image;

    /// Degrees, positive clockwise, within ±maximum_angle.
    float angle() const { return angle_; }
    /// The finger's angle from up at the last touch point, degrees (0..180).
    float previous_finger_angle() const { return previous_finger_angle_; }
    /// angle / maximum_angle, -1..1 (0 for a maximum of 0 or less).
    float normalized() const;
    /// The control's horizontal axis: normalized() × sensitivity while held, 0 once released.
    float axis_value() const { return axis_value_; }
    bool held() const { return held_; }
    /// The pointer holding the wheel, -1 for none.
    int touch_id() const { return touch_id_; }
    Phase phase() const { return phase_; }
    /// True while the wheel turns back after a release.
    bool returning() const { return returning_; }
    /// Sets the angle at once (clamped), stopping any return; for resets and the editor.
    void set_angle(float degrees);

    void pointer_down(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;

    /// Hidden or switched off, it lets go of its touch (the release would never reach it); the
    /// angle stays where it is.
    void on_disable() override;
    void fields(FieldVisitor& v) override;

protected:
    /// Called after every change of the angle, with the picture already turned: on the press,
    /// on each drag, and at each step of the return.
    virtual void wheel_turned() {}

private:
    void touch(const Vec2& position);
    void apply();
    void turn_image();
    void stop_return() {
        ++return_generation_;
        returning_ = false;
    }
    Sequence return_to_centre(std::uint64_t generation);

    float angle_ = 0.0f;
    float previous_finger_angle_ = 0.0f;
    bool has_previous_ = false;  // the finger has had a direction from the centre since the press
    bool previous_right_ = true;  // the side of the centre the last point was on
    float axis_value_ = 0.0f;
    bool held_ = false;
    int touch_id_ = -1;
    Phase phase_ = Phase::none;
    Vec2 touch_point_{0.5f, 0.5f};
    bool returning_ = false;
    std::uint64_t return_generation_ = 0;  // a return sequence runs while it holds the current one
};

}  // namespace furrow
