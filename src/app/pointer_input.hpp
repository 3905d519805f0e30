#pragma once
// Mouse and touch pointers on the laid-out widgets, through the same UI event calls the scripts
// use (ui_press, ui_release, ui_drag, ui_type), each pointer with its own id so that several
// fingers hold several controls at once. Also the text entry of a focused input field.
//
// A pointer going down presses the widget under it; a widget that follows drags (slider, wheel,
// stick) also takes that point at once as a drag. While held, the pointer's moves drag it,
// gathered and sent once a frame; going up releases what it pressed, wherever it is then. A click on an input field
// focuses it for typing; Return, or a press anywhere else, hands the typed text to the field.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {

class GameObject;
class InputRecorder;

class PointerInput {
public:
    /// `point` is in window pixels, y up, as the layout is.
    void down(const UiLayout& layout, int pointer, Vec2 point, InputRecorder* recorder);
    void move(int pointer, Vec2 point);
    void up(int pointer, Vec2 point, InputRecorder* recorder);
    /// Sends the drags gathered since the last call; once a frame, before the frame runs.
    void flush(const UiLayout& layout, InputRecorder* recorder);
    /// Releases everything the pointers hold (the window lost focus).
    void release_all(InputRecorder* recorder);
    bool holds(int pointer) const;

    /// The input field being typed into, or null.
    GameObject* focused() const { return focused_.get(); }
    const std::string& edit_text() const { return edit_text_; }
    void text_input(std::string_view utf8);
    /// Removes the last character (a whole UTF-8 code point).
    void backspace();
    void commit(InputRecorder* recorder);
    void cancel_edit();

private:
    struct Held {
        int pointer;
        Ref<GameObject> target;
        LaidOutWidget widget;  // where the target was, for drags after it has gone from the layout
        bool drags;
        bool moved = false;
        Vec2 point{};
    };
    void send_drag(Held& held, const UiLayout* layout, InputRecorder* recorder);
    std::vector<Held>::iterator find(int pointer);

    std::vector<Held> held_;
    Ref<GameObject> focused_;
    std::string edit_text_;
};

}  // namespace furrow
