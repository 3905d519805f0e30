/*
 * Counts down frame by frame and, at zero, starts a sequence that reports a crash and waits for
 * the resulting load.
 */
#include "episodes/time_script.hpp"

#include <cmath>

#include "episodes/episode_flow.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {

std::string clock_text(float seconds) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return std::to_string(static_cast<long long>(std::nearbyint(seconds)));
}

void TimeScript::on_frame() {
    if (time > 0.0f) {
        // The text is written before the subtraction, so it never shows a negative number; with
        // 0.4 s left it already reads "0".
        TimeString->text = clock_text(time);
        time -= game_time().delta_time;
    }
    if (time <= 0.0f && !handed_off_) {
        // Time stays at or below zero from here on, so without this flag every later frame would
        // start another hand-off.
        handed_off_ = true;
        Back();
    }
}

void TimeScript::Back() { start_sequence(GameOverScene()); }

Sequence TimeScript::GameOverScene() {
    if (auto load = hand_off_outcome(kCrashed, 0)) co_await wait_load(load);
}

void TimeScript::OnPlyButtonClick() { Check = true; }

void TimeScript::fields(FieldVisitor& v) {
    v("TimeString", TimeString);
    v("time", time);
    v("Check", Check);
}

void TimeScript::methods(MethodTable<TimeScript>& m) {
    m.add("Back", &TimeScript::Back);
    m.add("GameOverScene", &TimeScript::Back);
    m.add("OnPlyButtonClick", &TimeScript::OnPlyButtonClick);
}

}  // namespace furrow
