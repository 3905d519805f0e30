#pragma once
// A radial fill that runs from empty to full in `time` seconds of scaled time, from each enable.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Image;

class CircularProgressBar : public Behaviour {
    FURROW_TYPE(CircularProgressBar)

public:
    Ref<Image> circularSilder;
    float time = 0.0f;  // seconds from empty to full

    void on_enable() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
