/*
 * Runs a countdown from two cooperating paths: repeating ticks lower CurrentTime and test for the
 * end, while the per-frame update derives the seconds value and the text from it. Ticks read the
 * seconds value that the last frame left behind. The isRunning flag guards scheduling, so that
 * stop, pause and resume can be called repeatedly without stacking ticks.
 */
#include "levels/digital_timer.hpp"

#include <cmath>
#include <cstdlib>

#include "ads/ads_manager.hpp"
#include "levels/ui_handler.hpp"
#include "platform/log.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kTicksPerSecond = 60.0f;  // CurrentTime falls by 60 per second of scaled time
constexpr long long kMillisecondsPerMinute = 60'000;
constexpr long long kMillisecondsPerHour = 3'600'000;

// Without an ads manager instance the request is dropped and the clock carries on.
void request_interstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAdsInCounter();
}

// At least two digits, the sign in front.
std::string two_digits(long long n) {
    std::string digits = std::to_string(std::llabs(n));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

std::string format_digital_time(float current_time) {
    long long ms = std::llround(static_cast<double>(current_time) * 1000.0);
    // Integer division truncates toward zero, so a value just below 0 still reads 00:00.
    long long hours = ms / kMillisecondsPerHour % 24;
    // For 5400, ms is 5,400,000: hours gives 1 and 90 minutes modulo 60 gives 30, so the text is
    // "01:30", which stands for 90 real seconds.
    long long minutes = ms / kMillisecondsPerMinute % 60;
    return two_digits(hours) + ":" + two_digits(minutes);
}

void DigitalTimer::on_first_frame() {
    // The first request falls due with two thirds of the time left: a MaxTime of 10800 is 180
    // seconds and gives 120.
    adsRequiredTime = static_cast<int>(MaxTime * 2.0f / 3.0f / kTicksPerSecond);
    StartTimer(MaxTime);
}

void DigitalTimer::on_frame() {
    CurrentTimeSeconds = CurrentTime / kTicksPerSecond;
    show_time();
}

void DigitalTimer::StartTimer(float startTime) {
    // Ticks already scheduled must go first, or two series would run and the clock would fall
    // twice as fast.
    if (isRunning) cancel_invoke("Tick");
    schedule_ticks();
    isRunning = true;
    CurrentTime = startTime;
    show_time();
}

// Only the value is refilled; running ticks go on and a stopped timer stays stopped.
void DigitalTimer::ResetTimer() { CurrentTime = MaxTime; }

void DigitalTimer::StopTimer() {
    if (!isRunning) return;
    isRunning = false;
    cancel_invoke("Tick");
}

void DigitalTimer::PauseTimer() { StopTimer(); }

void DigitalTimer::ResumeTimer() {
    // After time has run out isRunning is still true, so resuming does nothing then; StartTimer is
    // the call that schedules ticks again.
    if (isRunning) return;
    schedule_ticks();
    isRunning = true;
}

std::string DigitalTimer::GetTImeValueFormated() const { return format_digital_time(CurrentTime); }

void DigitalTimer::Tick() {
    // The last tick can overshoot: 3 left minus an Interval of 7 gives -4, hence the test for zero
    // or below.
    CurrentTime -= Interval;
    if (CurrentTime <= 0.0f) {
        log_info("Time's Up . . . . .. . . . .  .");
        cancel_invoke("Tick");  // the timer still counts as running, with nothing scheduled
        UIHandler->TimeOver();
        return;
    }
    // Compared with the seconds shown last frame; several ticks fall in one second, and only
    // the first of them that sees the due second takes it.
    if (adsRequiredTime == static_cast<int>(CurrentTimeSeconds)) {
        ++adsCounter;
        if (adsCounter <= 2) {
            // Halving moves the due second from two thirds to one third, for example from 120 to
            // 60. The counter ends the requests after the second one.
            adsRequiredTime /= 2;
            request_interstitial();
        }
    }
}

void DigitalTimer::schedule_ticks() {
    // Interval sets only how coarse the steps are: 7 gives a tick about every 0.117 seconds, and
    // the value still falls by 60 per second.
    float period = Interval / kTicksPerSecond;
    invoke_repeating("Tick", period, period);
}

void DigitalTimer::show_time() {
    formatedTime = GetTImeValueFormated();
    TimerText->text = formatedTime;
}

void DigitalTimer::fields(FieldVisitor& v) {
    v("MaxTime", MaxTime);
    v("CurrentTime", CurrentTime);
    v("CurrentTimeSeconds", CurrentTimeSeconds);
    v("Interval", Interval);
    v("formatedTime", formatedTime);
    v("TimerText", TimerText);
    v("UIHandler", UIHandler);
    v("isRunning", isRunning);
    v("adsRequiredTime", adsRequiredTime);
    v("adsCounter", adsCounter);
}

void DigitalTimer::methods(MethodTable<DigitalTimer>& m) {
    m.add("StartTimer", &DigitalTimer::StartTimer);
    m.add("ResetTimer", &DigitalTimer::ResetTimer);
    m.add("StopTimer", &DigitalTimer::StopTimer);
    m.add("PauseTimer", &DigitalTimer::PauseTimer);
    m.add("ResumeTimer", &DigitalTimer::ResumeTimer);
    m.add("Tick", &DigitalTimer::Tick);
}

}  // namespace furrow
