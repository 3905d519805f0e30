#pragma once
// The episode's clock: counts `time` down in scaled game time (so it stands still while
// paused), shows it in whole seconds, and when it runs out hands the run to the results scene
// as a crash, once.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Text;

/// The clock's text for `seconds`: the nearest whole number, halves to the even one ("2" for 2.5).
std::string clock_text(float seconds);

class TimeScript : public Behaviour {
    FURROW_TYPE(TimeScript)

public:
    Ref<Text> TimeString;
    float time = 100.0f;  // seconds left
    bool Check = false;   // set by OnPlyButtonClick; nothing reads it

    /// Starts the hand-off to the results scene.
    void Back();
    void OnPlyButtonClick();

    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<TimeScript>& m);

private:
    Sequence GameOverScene();  // "Crashed", no earnings, then the results scene
    bool handed_off_ = false;
};

}  // namespace furrow
