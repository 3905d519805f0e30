/*
 * Moves an object along a straight line between two fixed points, with an easing curve deciding
 * how far along it is each frame. start_move() checks the argument table, then fills in the
 * object's single Tween, adding one if there is none. From then on on_frame() adds up scaled time,
 * places the object and, at the end, stops and sends the completion message. Both ends of the move
 * are stored in the space chosen by local_, which current() and place() also follow.
 */
#include "platform/tween.hpp"

#include <cmath>
#include <numbers>

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

struct EaseName {
    const char* name;
    Ease ease;
};
constexpr EaseName kEases[] = {
    {"linear", Ease::linear},
    {"spring", Ease::spring},
    {"easeOutBounce", Ease::ease_out_bounce},
    {"easeOutExpo", Ease::ease_out_expo},
};

float bounce_out(float t) {
    // Four arcs of a ball dropped on the target, each lower than the last.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    // The comma shifts t to the middle of this arc before the square is taken. The arc dips to
    // 0.75 at t = 1.5/2.75 and is back at 1 at 2/2.75, where the next one starts.
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// What a move names its object in a message.
std::string describe(const GameObject& o) { return "'" + o.name() + "'"; }

}  // namespace

float ease_value(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::linear: return t;
        case Ease::spring: {
            // Past the target by about a fifth, back short of it, and settled by the end.
            float rest = 1.0f - t;
            // The cosine swings while the cube of the remaining time damps it: t = 0.4 gives 1 +
            // 0.216 = 1.216, t = 0.8 gives 1 - 0.008 = 0.992, and t = 1 gives exactly 1.
            return 1.0f - rest * rest * rest * std::cos(2.5f * std::numbers::pi_v<float> * t);
        }
        case Ease::ease_out_bounce: return bounce_out(t);
        // The formula alone would stop at about 0.999, hence the separate case for the end.
        case Ease::ease_out_expo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    }
    return t;
}

Vec3 Tween::current() const { return local_ ? transform().local_position() : transform().position(); }

void Tween::place(const Vec3& p) {
    if (local_)
        transform().set_local_position(p);
    else
        transform().set_position(p);
}

void Tween::on_frame() {
    if (!running_) return;
    elapsed_ += game_time().delta_time;
    // Summed float frame times fall a hair short of the intended length; that still counts.
    bool done = duration_ <= 0.0f || elapsed_ + 1e-9 + 5e-7 * duration_ >= duration_;
    // A duration of zero or less is already done, so the division only sees positive ones.
    float k = done ? 1.0f : ease_value(ease_, static_cast<float>(elapsed_ / duration_));
    // Worked out from the fixed ends each time, so errors don't build up, and anything else that
    // moved the object meanwhile is overwritten.
    place(from_ + (to_ - from_) * k);
    if (!done) return;
    // Cleared before the message, so that a new move started by its receiver on this same
    // component isn't switched off again.
    running_ = false;
    if (!oncomplete_.empty()) game_object().send_message(oncomplete_);
}

void Tween::fields(FieldVisitor& v) {
    v("running", running_);
    v("from", from_);
    v("to", to_);
    v("islocal", local_);
    v("easeType", ease_name_);
    v("time", duration_);
    float elapsed = static_cast<float>(elapsed_);
    v("elapsed", elapsed);
    elapsed_ = elapsed;
    v("oncomplete", oncomplete_);
}

void start_move(GameObject& object, const TweenArgs& args, bool from) {
    // Null means the key was not given. These point into args, which outlives their use here.
    const Vec3* position = nullptr;
    const float* x = nullptr;
    const float* y = nullptr;
    bool local = false;
    float time = 1.0f;
    Ease ease = Ease::ease_out_expo;
    std::string ease_name = "easeOutExpo";
    std::string oncomplete;
    // Nothing on the object changes during this loop. When a key is repeated, the last acceptable
    // value wins.
    for (const TweenArg& a : args) {
        auto wrong = [&](const char* kind) {
            log_error("tween of " + describe(object) + ": \"" + a.key + "\" takes " + kind + "; left out");
        };
        if (a.key == "position") {
            // One NaN or infinite coordinate makes the whole sum non-finite, so a single test
            // covers all three.
            if (auto* p = std::get_if<Vec3>(&a.value); p && std::isfinite(p->x + p->y + p->z)) position = p;
            else wrong("a position");
        } else if (a.key == "x" || a.key == "y") {
            const float* f = std::get_if<float>(&a.value);
            if (!f || !std::isfinite(*f)) wrong("a number");
            else (a.key == "x" ? x : y) = f;
        } else if (a.key == "islocal") {
            if (auto* b = std::get_if<bool>(&a.value)) local = *b;
            else wrong("true or false");
        } else if (a.key == "time") {
            if (auto* f = std::get_if<float>(&a.value); f && std::isfinite(*f)) time = *f;
            else wrong("seconds");
        } else if (a.key == "easeType") {
            const std::string* name = std::get_if<std::string>(&a.value);
            const EaseName* found = nullptr;
            for (const EaseName& e : kEases)
                if (name && *name == e.name) found = &e;
            if (found) ease = found->ease, ease_name = found->name;
            else wrong("linear, spring, easeOutBounce or easeOutExpo");
        } else if (a.key == "oncomplete") {
            if (auto* s = std::get_if<std::string>(&a.value)) oncomplete = *s;
            else wrong("an operation name");
        } else {
            log_error("tween of " + describe(object) + ": unknown argument \"" + a.key + "\"");
        }
    }

    Tween* t = object.get_component<Tween>();
    if (!t) t = object.add_component<Tween>();
    // Has to be set before current(), which reads the position in this space.
    t->local_ = local;
    Vec3 here = t->current();
    Vec3 there = position ? *position : here;
    // Single coordinates override "position". For an object at (1,2,3), x = 5 alone gives (5,2,3).
    if (x) there.x = *x;
    if (y) there.y = *y;
    t->from_ = from ? there : here;
    t->to_ = from ? here : there;
    t->ease_ = ease;
    t->ease_name_ = ease_name;
    t->duration_ = time;
    t->elapsed_ = 0.0;
    t->oncomplete_ = oncomplete;
    t->running_ = true;
    // Jumps at once, so the object isn't seen at its old place until the first on_frame().
    if (from) t->place(t->from_);
}

}  // namespace furrow
