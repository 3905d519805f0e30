#pragma once
// A one-line text entry. Typing replaces the text (cut to character_limit) and ends the edit:
// on_value_changed, then on_end_edit, each with the text.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/ui/pointer_target.hpp"

namespace furrow {

class InputField : public Behaviour, public PointerTarget {
    FURROW_TYPE(InputField)

public:
    bool interactable = true;
    std::string text;
    /// Most characters the text may hold; 0 for no limit.
    int character_limit = 0;
    UiEvent on_value_changed;
    UiEvent on_end_edit;

    /// Replaces the text as typing does, then calls on_value_changed and on_end_edit.
    void type_text(const std::string& typed);
    bool accepts_pointer() const override { return interactable; }

    void fields(FieldVisitor& v) override;
};

/// The first `limit` characters (UTF-8 code points, never a split one) of `text`; all of it when
/// limit is 0 or less.
std::string limit_characters(const std::string& text, int limit);

}  // namespace furrow
