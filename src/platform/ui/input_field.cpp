#include "platform/ui/input_field.hpp"

namespace furrow {

std::string limit_characters(const std::string& text, int limit) {
    if (limit <= 0) return text;
    std::size_t i = 0;
    for (int n = 0; i < text.size() && n < limit; ++n) {
        ++i;  // past the lead byte, then past its continuation bytes
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

void InputField::type_text(const std::string& typed) {
    text = limit_characters(typed, character_limit);
    Ref<InputField> self(this);
    on_value_changed.invoke(text);
    if (self) on_end_edit.invoke(text);  // a listener may have destroyed the field
}

void InputField::fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("text", text);
    v("character_limit", character_limit);
    v("on_value_changed", on_value_changed);
    v("on_end_edit", on_end_edit);
}

}  // namespace furrow
