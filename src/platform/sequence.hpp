#pragma once
// Timed sequences: a behaviour's routine written as a C++20 coroutine that waits for seconds of
// scaled time, for one frame, or for an asynchronous scene load. It runs at once up to its first
// wait (as the call that starts it), is owned by its behaviour, and dies with it.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace furrow {

class Behaviour;
struct AsyncLoad;

class Sequence {
public:
    enum class Wait { none, time, frame, load };

    struct promise_type {
        Wait wait = Wait::none;
        double until_time = 0.0;
        std::uint64_t after_frame = 0;
        std::shared_ptr<AsyncLoad> load;
        Behaviour* owner = nullptr;

        promise_type() = default;
        // Member coroutines of behaviours pass their object first: the sequence knows its owner.
        template <class Self, class... Args>
            requires std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&&...) : owner(&self) {}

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
    void resume() { h_.resume(); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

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
