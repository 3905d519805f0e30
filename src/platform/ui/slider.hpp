#pragma once
// A value between min_value and max_value, set by dragging along the slider's width or from code;
// each change calls on_value_changed with the new value.

#include "platform/behaviour.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {

class Slider : public Behaviour, public PointerTarget {
    FURROW_TYPE(Slider)

public:
    bool interactable = true;
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    /// Listeners without a fixed argument get the new value.
    UiEvent on_value_changed;

    float value() const { return value_; }
    /// Clamps to [min_value, max_value] (rounded when whole_numbers) and calls on_value_changed
    /// when the value changed.
    void set_value(float value);
    /// The value as 0..1 of the range (0 when the range is empty).
    float normalized_value() const;
    void set_normalized_value(float t);

    /// The pointer's x across the slider sets the normalised value.
    void drag(const PointerEvent& e) override;
    bool accepts_pointer() const override { return interactable; }

    /// A field write (scene load, script `set`) keeps the value in range but calls no listener.
    void fields(FieldVisitor& v) override;

private:
    float constrained(float value) const;
    float value_ = 0.0f;
};

}  // namespace furrow
