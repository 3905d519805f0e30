/*
 * Drives coroutines by polling: an awaiter records in the promise what it waits for, due() checks
 * that record, and resume() runs the body to its next wait. A coroutine frame must not be
 * destroyed while it executes, so resume() and reset() share g_running: ending the running
 * sequence only sets a flag, and resume() destroys the frame once control returns.
 */
#include "platform/sequence.hpp"

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The sequence being resumed, and whether it was ended meanwhile.
Sequence::Handle g_running;
bool g_running_ended = false;

}  // namespace

void Sequence::resume() {
    Handle h = h_;
    // Saved and restored because a sequence may resume another one, and each level needs its own
    // handle and flag.
    Handle outer = std::exchange(g_running, h);
    bool outer_ended = std::exchange(g_running_ended, false);
    h.resume();
    bool ended = g_running_ended;
    g_running = outer;
    g_running_ended = outer_ended;
    // Uses the local h, since reset() has cleared h_ and this Sequence may itself be gone.
    if (ended) h.destroy();
}

void Sequence::reset() {
    if (h_ && h_ == g_running)
        g_running_ended = true;
    else if (h_)
        h_.destroy();
    h_ = {};
}

void Sequence::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // owner may dangle, so it is dereferenced only once the lookup by id returns the same pointer.
    if (owner && ObjectDb::get(owner_id) == owner && World::exists())
        World::current().report_callback_error(*owner, "sequence", what.c_str());
    else
        log_error("sequence: " + what);
}

bool Sequence::due(double now, std::uint64_t frame) const {
    if (!h_ || h_.done()) return false;
    const promise_type& p = h_.promise();
    switch (p.wait) {
        case Wait::none: return true;
        // The frame test makes seconds(0) wait for a later frame, though its time is reached at
        // once.
        case Wait::time: return time_reached(now, p.wait_start, p.until_time) && frame > p.after_frame;
        case Wait::frame: return frame > p.after_frame;
        case Wait::load: return !p.load || p.load->is_done || p.load->failed;
    }
    return true;
}

void SecondsAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = World::current().time();
    p.wait = Sequence::Wait::time;
    p.wait_start = t.time;
    p.until_time = t.time + seconds;
    p.after_frame = t.frame_count;
}

void FrameAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::frame;
    p.after_frame = World::current().time().frame_count;
}

bool LoadAwaiter::await_ready() const noexcept { return !load || load->is_done || load->failed; }

void LoadAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::load;
    p.load = load;
}

}  // namespace furrow
