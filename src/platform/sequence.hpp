#pragma once
// Timed sequences: a behaviour's routine written as a C++20 coroutine that waits for seconds of
// scaled time, for one frame, or for an asynchronous scene load. It runs at once up to its first
// wait (as the call that starts it), is owned by its behaviour, and dies with it.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/object.hpp"

namespace furrow {

class Behaviour;
struct AsyncLoad;

class Sequence {
public:
    enum class Wait { none, time, frame, load };

    struct promise_type {
        Wait wait = Wait::none;
        double wait_start = 0.0;
        double until_time = 0.0;
        std::uint64_t after_frame = 0;
        std::shared_ptr<AsyncLoad> load;
        Behaviour* owner = nullptr;
        ObjectId owner_id;  // to tell whether `owner` still lives

        promise_type() = default;
        // Member coroutines of behaviours pass their object first: the sequence knows its owner.
        template <class Self, class... Args>
            requires std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&&...) : owner(&self), owner_id(static_cast<const Object&>(self).id()) {}

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    /// True when its wait is over at this time and frame.
    bool due(double now, std::uint64_t frame) const;
    void resume();
    /// Ends the sequence. One that is running right now (it stopped or destroyed its own
    /// behaviour) ends when it next waits, so its frame is never freed under it.
    void reset();

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

/// True once scaled time `now` has reached `due`, for a wait that began at `start`. Frame times are
/// floats, so their sum falls short of the intended time by up to some parts in 1e8 of the wait
/// (100 frames of 0.02f make 1.99999996 s); that little still counts as reached.
inline bool time_reached(double now, double start, double due) {
    double length = due > start ? due - start : 0.0;
    return now + 1e-9 + 5e-7 * length >= due;
}

struct SecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct LoadAwaiter {
    std::shared_ptr<AsyncLoad> load;
    bool await_ready() const noexcept;
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until scaled time has grown by `s` seconds (at least until the next frame).
inline SecondsAwaiter seconds(double s) { return {s}; }
/// Waits until the next frame.
inline FrameAwaiter next_frame() { return {}; }
/// Waits until an asynchronous scene load has finished.
inline LoadAwaiter wait_load(std::shared_ptr<AsyncLoad> load) { return {std::move(load)}; }

}  // namespace furrow
