/*
 * Plays queued cover, hold and uncover requests in order, spending each frame's time on the front
 * one. The public calls only edit the queue; on_frame() passes the frame's delta to advance(),
 * which alone moves alpha_. While front_started_ is false, the next request to run takes a fresh
 * start_alpha_ and elapsed_.
 */
#include "platform/screen_fader.hpp"

#include <algorithm>

#include "platform/world.hpp"

namespace furrow {

ScreenFader* ScreenFader::find() { return World::current().find_first<ScreenFader>(); }

ScreenFader& ScreenFader::shared() {
    if (ScreenFader* existing = find()) return *existing;
    GameObject* holder = World::current().create("ScreenFader");
    return *holder->add_component<ScreenFader>();
}

void ScreenFader::fade_in(float seconds) { enqueue(Request::Kind::cover, seconds); }
void ScreenFader::pause(float seconds) { enqueue(Request::Kind::hold, seconds); }
void ScreenFader::fade_out(float seconds) { enqueue(Request::Kind::uncover, seconds); }

void ScreenFader::clear() {
    queue_.clear();
    elapsed_ = 0.0f;
    front_started_ = false;
}

void ScreenFader::enqueue(Request::Kind kind, float seconds) { queue_.push_back({kind, std::max(seconds, 0.0f)}); }

void ScreenFader::on_frame() { advance(World::current().time().delta_time); }

void ScreenFader::advance(float dt) {
    // A zero-length request finishes in the frame it is reached, with no time taken from the next.
    while (!queue_.empty()) {
        const Request& r = queue_.front();
        if (!front_started_) {
            front_started_ = true;
            // A fade starts from the cover as it stands, so uncovering from 0.5 runs from 0.5 to 0
            // without a jump.
            start_alpha_ = alpha_;
            elapsed_ = 0.0f;
        }
        // Summed float frame times fall a hair short of the intended length; that still counts.
        float left = r.seconds - elapsed_;
        bool finished = dt + 1e-6f + 5e-7f * r.seconds >= left;
        float used = finished ? std::max(left, 0.0f) : dt;
        elapsed_ = finished ? r.seconds : elapsed_ + used;
        // With 0.04 s left and a frame of 0.1 s, 0.06 s goes on to the next request.
        dt = std::max(dt - used, 0.0f);
        if (r.kind != Request::Kind::hold) {
            float target = r.kind == Request::Kind::cover ? 1.0f : 0.0f;
            // Testing finished first keeps a zero-length request from dividing by zero.
            float share = finished ? 1.0f : elapsed_ / r.seconds;
            alpha_ = start_alpha_ + (target - start_alpha_) * share;
        }
        if (!finished) return;
        // r refers to the element removed here and must not be used afterwards.
        queue_.pop_front();
        front_started_ = false;
    }
}

void ScreenFader::fields(FieldVisitor& v) { v("color", color); }

}  // namespace furrow
