/*
 * Reads the text form of clip tracks and works out the offset a track gives at a moment.
 * parse_track is the single reader: load_problem runs it to report the first bad track, while
 * parsed runs it to build the cached list that players walk. That cache is compared with the track
 * strings on each call, so edited tracks take effect at the next one. ClipTrack::value then turns
 * a parsed track and a time into one number, leaving the axis and the property to the caller.
 */
#include "platform/effects/clip_definition.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/effects/clip_text.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace furrow {
namespace {

// The views point into the caller's text, which has to outlive them. Runs of spaces yield no empty
// words, and parse_track relies on that when it calls front() on the last one.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        s = trim_spaces(s);
        if (s.empty()) return out;
        auto space = s.find(' ');
        out.push_back(s.substr(0, space));
        if (space == std::string_view::npos) return out;
        s.remove_prefix(space);
    }
}

// strtof needs a terminated string, hence the copy. The whole word has to be consumed, so "1.5"
// passes and "1.5s" fails; "inf", "nan" and values too large for a float fail as not finite. `out`
// is written even when the answer is false.
bool number(std::string_view text, float& out) {
    std::string s(text);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

float ClipTrack::value(float seconds) const {
    switch (curve) {
        // fmod keeps the sign: a speed of -90 at 5 s makes -450 and returns -90.
        case Curve::spin:
            // Kept within a turn, so a long-running spin keeps its precision.
            return static_cast<float>(std::fmod(static_cast<double>(speed) * seconds, 360.0));
        case Curve::sine: {
            // Phase counts whole periods: amplitude 10, period 2 and phase 0.25 give a quarter
            // turn at 0 s, so the swing starts at 10 instead of at rest. The period must not be 0,
            // which parse_track ensures.
            double turns = static_cast<double>(seconds) / period + phase;
            return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * turns));
        }
        case Curve::linear: {
            // A duration of 0 gives `to` from the start, looping or not. Otherwise looping keeps
            // the fraction: 0 to 10 over 4 s at 5 s has t = 1.25, wrapped to 0.25, so 2.5. Holding
            // clamps the same t to 1 and stays at 10.
            float t = duration > 0.0f ? seconds / duration : 1.0f;
            if (loop && duration > 0.0f) t -= std::floor(t);
            t = std::clamp(t, 0.0f, 1.0f);
            return from + (to - from) * t;
        }
    }
    return 0.0f;
}

// Peels the text from both ends: the path up to the first colon, then a trailing '*' parameter,
// which leaves property, axis, curve and numbers in fixed places. "Drum: rotation x spin 180" ends
// as path "Drum" and speed 180. `out` is reset first and filled along the way, so after a false
// return it holds a partial track to be discarded.
bool parse_track(std::string_view text, ClipTrack& out, std::string& error) {
    out = ClipTrack{};
    std::string_view rest = text;
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        out.path = trim_spaces(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
        if (out.path.empty()) {
            error = "an empty path before ':'";
            return false;
        }
    }
    // The parameter is taken off before the words are counted, so it can't stand in for a missing
    // number. The star must touch the name: in "* Blend" the last word is "Blend", which is then
    // rejected as a number.
    std::vector<std::string_view> w = words(rest);
    if (!w.empty() && w.back().front() == '*') {
        out.parameter = w.back().substr(1);
        w.pop_back();
        if (out.parameter.empty()) {
            error = "'*' names no parameter";
            return false;
        }
    }
    // The lines below index w[0] to w[2], so this check has to come before them.
    if (w.size() < 3) {
        error = "expected [PATH:] rotation|position|scale x|y|z spin|sine|linear NUMBERS...";
        return false;
    }
    if (w[0] == "rotation") out.property = ClipTrack::Property::rotation;
    else if (w[0] == "position") out.property = ClipTrack::Property::position;
    else if (w[0] == "scale") out.property = ClipTrack::Property::scale;
    else {
        error = "unknown property '" + std::string(w[0]) + "' (rotation, position or scale)";
        return false;
    }
    // Each single axis has unit length, as the rotation in ClipPlayer::pose needs. The all-ones
    // vector is limited to scale, where it applies the same share to all three components.
    if (w[1] == "x") out.axis = kRight;
    else if (w[1] == "y") out.axis = kUp;
    else if (w[1] == "z") out.axis = kForward;
    else if (w[1] == "xyz" && out.property == ClipTrack::Property::scale) out.axis = Vec3(1.0f);
    else {
        error = "unknown axis '" + std::string(w[1]) + "' (x, y or z; xyz for a scale)";
        return false;
    }
    std::string_view curve = w[2];
    std::vector<float> n;
    std::string_view mode;
    for (std::size_t i = 3; i < w.size(); ++i) {
        float f = 0.0f;
        // Any last word of a linear track is taken as its mode here; whether it is hold or loop is
        // checked with the curve. If the last word is a number, mode stays empty and that same
        // check fails.
        if (number(w[i], f)) {
            n.push_back(f);
        } else if (curve == "linear" && i + 1 == w.size()) {
            mode = w[i];
        } else {
            error = "'" + std::string(w[i]) + "' is not a number";
            return false;
        }
    }
    if (curve == "spin") {
        out.curve = ClipTrack::Curve::spin;
        if (n.size() != 1) {
            error = "spin takes one number, degrees a second";
            return false;
        }
        out.speed = n[0];
    } else if (curve == "sine") {
        out.curve = ClipTrack::Curve::sine;
        if (n.size() != 2 && n.size() != 3) {
            error = "sine takes AMPLITUDE PERIOD [PHASE]";
            return false;
        }
        out.amplitude = n[0];
        out.period = n[1];
        out.phase = n.size() == 3 ? n[2] : 0.0f;
        // value() divides by the period, so 0 must not get through.
        if (!(out.period > 0.0f)) {
            error = "a sine's period is above 0 seconds";
            return false;
        }
    } else if (curve == "linear") {
        out.curve = ClipTrack::Curve::linear;
        if (n.size() != 3 || (mode != "hold" && mode != "loop")) {
            error = "linear takes FROM TO SECONDS hold|loop";
            return false;
        }
        out.from = n[0];
        out.to = n[1];
        out.duration = n[2];
        out.loop = mode == "loop";
        // 0 is allowed here, unlike for a sine's period, because value() treats it as a jump
        // straight to `to`.
        if (out.duration < 0.0f) {
            error = "a move's seconds are 0 or more";
            return false;
        }
    } else {
        error = "unknown curve '" + std::string(curve) + "' (spin, sine or linear)";
        return false;
    }
    return true;
}

// The strings are copied before parsing, so a bad track is logged once per change of the list and
// not on every call. The returned reference is to the cache itself, whose elements are replaced
// when the tracks change, so don't keep pointers into it. Being const doesn't make it read-only:
// concurrent calls need outside locking.
const std::vector<ClipTrack>& ClipDefinition::parsed() const {
    if (parsed_once_ && tracks == parsed_from_) return parsed_;
    parsed_once_ = true;
    parsed_from_ = tracks;
    parsed_.clear();
    for (const std::string& t : tracks) {
        ClipTrack track;
        std::string error;
        // A rejected track leaves no gap, so positions in parsed_ need not match those in tracks.
        if (parse_track(t, track, error)) parsed_.push_back(std::move(track));
        else log_error("ClipDefinition '" + clip + "': cannot read the track \"" + t + "\": " + error);
    }
    return parsed_;
}

void ClipDefinition::fields(FieldVisitor& v) {
    v("clip", clip);
    v("tracks", tracks);
}

// Returns an empty string when all is well, otherwise the first problem with the index of its
// track. Paths are looked up below the object, so its children must be in place by the time this
// runs.
std::string ClipDefinition::load_problem() const {
    if (clip.empty()) return "field 'clip': a clip needs a name";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        std::string field = "field 'tracks[" + std::to_string(i) + "]': ";
        ClipTrack track;
        std::string error;
        if (!parse_track(tracks[i], track, error)) return field + "\"" + tracks[i] + "\": " + error;
        if (!track.path.empty() && !transform().find(track.path))
            return field + "no part at '" + track.path + "' below '" + game_object().name() + "'";
    }
    return {};
}

// When several definitions share a name, the first in get_components order wins.
const ClipDefinition* find_clip(const GameObject& object, std::string_view clip) {
    for (const ClipDefinition* c : object.get_components<ClipDefinition>())
        if (c->clip == clip) return c;
    return nullptr;
}

}  // namespace furrow
