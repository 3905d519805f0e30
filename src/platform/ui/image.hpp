#pragma once
// A picture, tinted, optionally drawn only in part (progress bars, radial timers).

#include <string>

#include "platform/behaviour.hpp"

namespace furrow {

class Image : public Behaviour {
    FURROW_TYPE(Image)

public:
    /// A picture name.
    std::string sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// "none", "horizontal", "vertical" or "radial".
    std::string fill_method = "none";

    float fill_amount() const { return fill_amount_; }
    /// Clamped to 0..1.
    void set_fill_amount(float amount);

    void fields(FieldVisitor& v) override;

private:
    float fill_amount_ = 1.0f;
};

}  // namespace furrow
