#pragma once
// A label: a string drawn in one font size, colour and alignment.

#include <string>

#include "platform/behaviour.hpp"

namespace furrow {

class Text : public Behaviour {
    FURROW_TYPE(Text)

public:
    std::string text;
    int font_size = 32;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// "left", "center" or "right".
    std::string alignment = "center";

    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
