#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

float Slider::constrained(float v) const {
    // An inverted range (min above max) clamps to the span between them rather than misbehaving.
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    return v;
}

void Slider::set_value(float value) {
    float v = constrained(value);
    if (v == value_) return;
    value_ = v;
    on_value_changed.invoke(value_);
}

float Slider::normalized_value() const {
    if (max_value == min_value) return 0.0f;
    return clamp01((value_ - min_value) / (max_value - min_value));
}

void Slider::set_normalized_value(float t) { set_value(lerp(min_value, max_value, clamp01(t))); }

void Slider::drag(const PointerEvent& e) { set_normalized_value(e.position.x); }

void Slider::fields(FieldVisitor& v) {
    const float min_before = min_value, max_before = max_value, value_before = value_;
    const bool whole_before = whole_numbers;
    v("interactable", interactable);
    v("min_value", min_value);
    v("max_value", max_value);
    v("whole_numbers", whole_numbers);
    v("value", value_);
    // Only a write brings the value back in range; a read (a dump) leaves it as it is.
    if (min_value != min_before || max_value != max_before || whole_numbers != whole_before || value_ != value_before)
        value_ = constrained(value_);
    v("on_value_changed", on_value_changed);
}

}  // namespace furrow
