#pragma once
// The screen-fade package: one shared fader that covers the screen with its colour and uncovers
// it again. Requests (fade in, pause, fade out, each over a number of seconds) are queued and run
// one after another in scaled time, so a fade stands still while the game is paused. The
// renderer draws a full-screen quad of `color` at `alpha()` over everything else.

#include <cstddef>
#include <deque>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class ScreenFader : public Behaviour {
    FURROW_TYPE(ScreenFader)

public:
    /// The fade colour; its own alpha scales the cover (1: fully opaque when covered).
    Color color{0.0f, 0.0f, 0.0f, 1.0f};

    /// The fader of the running scene: the first active one, or a new object "ScreenFader" in
    /// the active scene when there is none. It goes with its scene, queue and all.
    static ScreenFader& shared();
    /// The first active fader, or null (for the renderer, which never creates one).
    static ScreenFader* find();

    /// Queues covering the screen over `seconds` (0 or less: at once).
    void fade_in(float seconds);
    /// Queues a hold of `seconds` at whatever cover the previous request left.
    void pause(float seconds);
    /// Queues uncovering the screen over `seconds` (0 or less: at once).
    void fade_out(float seconds);
    /// Drops every queued request; the cover stays where it is.
    void clear();

    /// The cover: 0 uncovered, 1 covered.
    float alpha() const { return alpha_; }
    /// Requests still to run, the running one included.
    std::size_t queued() const { return queue_.size(); }
    bool busy() const { return !queue_.empty(); }

    void on_frame() override;
    /// color; the cover and the queue are run-time state and not listed.
    void fields(FieldVisitor& v) override;

private:
    struct Request {
        enum class Kind { cover, hold, uncover };
        Kind kind;
        float seconds;
    };
    void enqueue(Request::Kind kind, float seconds);
    /// Runs the queue for `dt` seconds; time left over by one request goes to the next.
    void advance(float dt);

    std::deque<Request> queue_;
    float alpha_ = 0.0f;
    float elapsed_ = 0.0f;     // seconds into the front request
    float start_alpha_ = 0.0f;  // the cover when the front request began
    bool front_started_ = false;
};

}  // namespace furrow
