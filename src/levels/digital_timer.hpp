#pragma once
// The level's countdown on the HUD. `CurrentTime` counts sixtieths of a second: each tick takes
// `Interval` and ticks come every Interval/60 s of scaled time, so the clock stands still while
// a dialog slows the game. The display reads the value as seconds and shows its hours and
// minutes, which are the real minutes and seconds left. At zero the level is lost through
// UIHandler::TimeOver; at two thirds and one third of the time an interstitial is requested.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Text;
class UIHandler;

/// The clock text of `current_time`: the duration of that many seconds (to the millisecond) as
/// "HH:MM", hours modulo 24 and minutes modulo 60, each at least two digits.
std::string format_digital_time(float current_time);

class DigitalTimer : public Behaviour {
    FURROW_TYPE(DigitalTimer)

public:
    float MaxTime = 0.0f;             // the level's time, in sixtieths of a second
    float CurrentTime = 0.0f;         // time left, in sixtieths of a second
    float CurrentTimeSeconds = 0.0f;  // time left in seconds, refreshed every frame
    float Interval = 7.0f;            // taken per tick; a tick comes every Interval/60 s
    std::string formatedTime;         // the last text shown
    Ref<Text> TimerText;
    Ref<furrow::UIHandler> UIHandler;
    bool isRunning = false;   // ticks are scheduled
    int adsRequiredTime = 0;  // the whole second of time left at which the next request is due
    int adsCounter = 0;       // how often that second was reached

    /// (Re)starts the ticks from now, with `startTime` left.
    void StartTimer(float startTime);
    void ResetTimer();
    void StopTimer();
    void PauseTimer();
    void ResumeTimer();
    std::string GetTImeValueFormated() const;
    /// One step of the clock, scheduled by the timer itself.
    void Tick();

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<DigitalTimer>& m);

private:
    void schedule_ticks();
    void show_time();
};

}  // namespace furrow
