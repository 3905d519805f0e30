/*
 * Plays clips declared as text, keeping a time and a weight for each, and poses the object by the
 * current one. The states are derived data: sync rebuilds them when the clip list or wrap mode
 * differs from the copies it last parsed, and lookups by name go through it first. play and
 * cross_fade change the states and count fresh starts; update then advances times and weights and
 * calls animate, which compares that count and the clip name with what the player was last started
 * for.
 */
#include "platform/effects/animation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/effects/clip_text.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Frame times are floats: eighteen steps of 1/60 s fall a hair short of 0.3 s.
constexpr float kSlack = 1e-5f;

// A stopped clip: not playing, at its start, without weight.
void halt(Animation::ClipState& s) {
    // Name, length and loop mode stay, so the clip can be played again.
    s.playing = false;
    s.time = s.weight = s.target_weight = s.fade_rate = 0.0f;
}

// "Name:length[:once|loop]" → a clip state; false when it cannot be read.
bool parse_clip(std::string_view text, bool default_loop, Animation::ClipState& out) {
    // "Blinko:0.5:loop" splits at its two colons into the name Blinko, the length 0.5 and the mode
    // loop.
    auto first = text.find(':');
    if (first == std::string_view::npos) return false;
    out.name = trim_spaces(text.substr(0, first));
    std::string_view rest = text.substr(first + 1);
    auto second = rest.find(':');
    std::string length_text(trim_spaces(rest.substr(0, second)));
    char* end = nullptr;
    out.length = std::strtof(length_text.c_str(), &end);
    // The end pointer must reach the end of the text, which refuses "1.5s". strtof also accepts
    // "inf" and "nan", hence the finite test. A length of 0 is allowed.
    if (length_text.empty() || end != length_text.c_str() + length_text.size() || !std::isfinite(out.length) ||
        out.length < 0.0f)
        return false;
    out.loop = default_loop;
    if (second != std::string_view::npos) {
        std::string_view mode = trim_spaces(rest.substr(second + 1));
        if (mode == "loop") out.loop = true;
        else if (mode == "once") out.loop = false;
        else return false;
    }
    return !out.name.empty();
}

}  // namespace

void Animation::sync() const {
    // The clip list is a public field that can change without a call, so its contents are
    // compared. A rebuild replaces the vector, and pointers to earlier states end with it.
    if (synced_ && clips == synced_clips_ && wrap_mode == synced_wrap_) return;
    // The copies are taken before parsing, so an unreadable clip is logged once per change and not
    // at each lookup.
    synced_ = true;
    synced_clips_ = clips;
    synced_wrap_ = wrap_mode;
    std::vector<ClipState> next;
    for (const std::string& c : clips) {
        ClipState s;
        if (!parse_clip(c, wrap_mode == "loop", s)) {
            log_error("Animation: cannot read the clip \"" + c + "\" (expected NAME:SECONDS or NAME:SECONDS:once|loop)");
            continue;
        }
        for (const ClipState& old : states_)
            if (old.name == s.name) {
                s.playing = old.playing;
                // A clip 1.2 s in whose length is now 1.0 s continues from 1.0. Length and loop
                // mode come from the new text.
                s.time = std::min(old.time, s.length);
                s.weight = old.weight;
                s.target_weight = old.target_weight;
                s.fade_rate = old.fade_rate;
            }
        next.push_back(std::move(s));
    }
    states_ = std::move(next);
}

const std::vector<Animation::ClipState>& Animation::states() const {
    sync();
    return states_;
}

const Animation::ClipState* Animation::state(std::string_view name) const {
    for (const ClipState& s : states())
        if (s.name == name) return &s;
    return nullptr;
}

// The cast is sound because state points into states_, a mutable member. Going through state also
// brings the list up to date, so callers may walk states_ directly afterwards.
Animation::ClipState* Animation::find(std::string_view name) { return const_cast<ClipState*>(state(name)); }

void Animation::play() { play(clip); }

void Animation::play(const std::string& name) {
    ClipState* target = find(name);
    if (!target) {
        log_warning("The animation state " + name + " could not be played because it couldn't be found!");
        return;
    }
    for (ClipState& s : states_)
        if (&s != target) halt(s);
    // A clip that already plays keeps its time and leaves the count alone, so its motion is not
    // restarted.
    if (!target->playing) {
        target->time = 0.0f;
        ++starts_;
    }
    target->playing = true;
    target->weight = target->target_weight = 1.0f;
    target->fade_rate = 0.0f;
    current_ = name;
}

void Animation::cross_fade(const std::string& name, float fade_seconds) {
    // Written as a negation so that NaN also lands here, along with zero and negative fades; the
    // division below then has a positive divisor.
    if (!(fade_seconds > 0.0f)) {
        play(name);
        return;
    }
    ClipState* target = find(name);
    if (!target) {
        log_warning("The animation state " + name + " could not be played because it couldn't be found!");
        return;
    }
    // The rate covers a full 0 to 1 change: a 0.5 s fade gives 2 per second, and a clip at weight
    // 0.5 fades out in half that time.
    const float rate = 1.0f / fade_seconds;
    for (ClipState& s : states_) {
        if (&s == target || !s.playing) continue;
        s.target_weight = 0.0f;
        s.fade_rate = rate;
    }
    // A target that is still fading out skips this and turns back from its present weight and
    // time.
    if (!target->playing) {
        target->playing = true;
        target->time = 0.0f;
        target->weight = 0.0f;
        ++starts_;
    }
    target->target_weight = 1.0f;
    target->fade_rate = rate;
    current_ = name;
}

void Animation::stop() {
    // states_ is walked directly here, without a lookup that would have synced it.
    sync();
    for (ClipState& s : states_) halt(s);
}

void Animation::stop(const std::string& name) {
    // An unknown name is ignored without a warning, unlike in play.
    if (ClipState* s = find(name)) halt(*s);
}

bool Animation::is_playing() const {
    const auto& all = states();
    return std::any_of(all.begin(), all.end(), [](const ClipState& s) { return s.playing; });
}

bool Animation::is_playing(std::string_view name) const {
    const ClipState* s = state(name);
    return s && s->playing;
}

void Animation::update(float seconds) {
    sync();
    float dt = seconds * speed;
    for (ClipState& s : states_) {
        if (!s.playing) continue;
        // Fades run on the clip's clock too, so a half-speed animation also fades at half speed.
        if (s.fade_rate > 0.0f && s.weight != s.target_weight) {
            // The absolute value keeps fades moving toward their target when speed is negative.
            float step = s.fade_rate * std::abs(dt);
            s.weight = s.weight < s.target_weight ? std::min(s.target_weight, s.weight + step)
                                                  : std::max(s.target_weight, s.weight - step);
            if (std::abs(s.weight - s.target_weight) < kSlack) s.weight = s.target_weight;
        }
        // Both weights must be zero: a clip just starting to fade in has weight 0 too, but its
        // target is 1.
        if (s.weight <= 0.0f && s.target_weight <= 0.0f) {
            halt(s);
            continue;
        }
        s.time += dt;
        if (s.time + kSlack >= s.length) {
            if (s.loop && s.length > 0.0f) {
                // Keeps the overshoot: with length 0.5, a time of 0.52 becomes 0.02.
                s.time = std::fmod(s.time, s.length);
                // A time just short of the end, such as 0.499995 of 0.5, passes the slack test
                // above but is unchanged by fmod, so it is wrapped by hand.
                if (s.time + kSlack >= s.length) s.time = 0.0f;
            } else if (s.loop) {
                // A loop of length 0 stays at its start and goes on playing; fmod by zero would
                // give NaN.
                s.time = 0.0f;
            } else {
                halt(s);
            }
        }
    }
    animate(dt);
}

void Animation::animate(float seconds) {
    const ClipState* s = current_.empty() ? nullptr : state(current_);
    if (!s || !s->playing) {
        player_.release();
        player_.settle(seconds);
        animated_clip_.clear();
        return;
    }
    // Both tests are needed. The count catches the same clip starting over; the name catches a
    // cross-fade back to a clip that was still playing, which adds no start.
    if (animated_start_ != starts_ || animated_clip_ != current_) {
        animated_start_ = starts_;
        animated_clip_ = current_;
        player_.release();
        player_.start(find_clip(game_object(), current_), transform());
    }
    if (player_.playing()) player_.apply(s->time, s->weight, [](std::string_view) { return 1.0f; });
    else player_.settle(seconds);
}

void Animation::on_enable() {
    // Without the test for an empty name, play would log a missing clip for each component that
    // names none.
    if (play_automatically && !clip.empty()) play(clip);
}

void Animation::on_frame() { update(game_time().delta_time); }

void Animation::fields(FieldVisitor& v) {
    v("clips", clips);
    v("clip", clip);
    v("play_automatically", play_automatically);
    v("wrap_mode", wrap_mode);
    v("speed", speed);
    v("current_clip", current_);
    bool playing = is_playing();  // a read-out
    v("is_playing", playing);
}

void Animation::methods(MethodTable<Animation>& m) {
    // The casts pick one overload of each name. CrossFade goes through a wrapper because a member
    // pointer does not carry the default fade time.
    m.add("Play", static_cast<void (Animation::*)(const std::string&)>(&Animation::play));
    m.add("CrossFade", &Animation::cross_fade_default);
    m.add("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

}  // namespace furrow
