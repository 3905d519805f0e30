#pragma once
// A gameplay screen's briefing: the panel holding the text drops into place, the text is typed
// letter by letter (two frames a letter, whatever the frame rate), and only then are the driving
// controls, the minimap and the pause and help buttons revealed (a joystick with its knob). It
// sits on the text element, whose parent is the panel, and runs once per scene load. The prefab
// "briefing" is one ready to place.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/sequence.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class AutoType : public Behaviour {
    FURROW_TYPE(AutoType)

public:
    float letterPause = 0.2f;               // not read: the typing goes by frames
    std::string sound;                      // a click played for each letter, if set
    std::vector<Ref<GameObject>> controls;  // not read: the reveal goes by name
    std::string message;                    // the briefing, taken from the text at entry

    /// Takes the text, clears it and starts typing.
    void on_first_frame() override;
    void fields(FieldVisitor& v) override;

private:
    Sequence typing();
    void reveal();
};

}  // namespace furrow
