#include "platform/ui/image.hpp"

#include <cmath>

namespace furrow {

namespace {
float clamp_fill(float a) { return std::isnan(a) ? 0.0f : clamp01(a); }
}  // namespace

void Image::set_fill_amount(float amount) { fill_amount_ = clamp_fill(amount); }

void Image::fields(FieldVisitor& v) {
    v("sprite", sprite);
    v("color", color);
    v("fill_amount", fill_amount_);
    fill_amount_ = clamp_fill(fill_amount_);  // a scene or script may write any number
    v("fill_method", fill_method);
}

}  // namespace furrow
