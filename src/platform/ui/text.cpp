/*
 * Passes the label's string and look to a visitor by name.
 */
#include "platform/ui/text.hpp"

namespace furrow {

void Text::fields(FieldVisitor& v) {
    v("text", text);
    v("font_size", font_size);
    v("color", color);
    v("alignment", alignment);
}

}  // namespace furrow
