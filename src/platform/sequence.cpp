#include "platform/sequence.hpp"

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {

void Sequence::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (owner && World::exists())
        World::current().report_callback_error(*owner, "sequence", what.c_str());
    else
        log_error("sequence: " + what);
}

bool Sequence::due(double now, std::uint64_t frame) const {
    if (!h_ || h_.done()) return false;
    const promise_type& p = h_.promise();
    switch (p.wait) {
        case Wait::none: return true;
        case Wait::time: return now + 1e-9 >= p.until_time && frame > p.after_frame;
        case Wait::frame: return frame > p.after_frame;
        case Wait::load: return !p.load || p.load->is_done || p.load->failed;
    }
    return true;
}

void SecondsAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = World::current().time();
    p.wait = Sequence::Wait::time;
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
