#pragma once
// A clip given as scene data: a name and tracks that move parts of the object it sits on. The
// object's Animator (a state's clip, "Cutting=reel_turn") or Animation (its current clip) plays
// the ClipDefinition of that name found on its own object.
//
// A track is one string: "[PATH:] PROPERTY AXIS CURVE NUMBERS... [*PARAMETER]"
//   PATH       a child path below the object ("Drum", "Legs/FrontLeft"); without it the object
//   PROPERTY   rotation  degrees about the part's own AXIS
//              position  metres along its parent's AXIS
//              scale     a share of its rest scale on AXIS (0.1: ten per cent bigger)
//   AXIS       x, y or z; scale also takes xyz (all three)
//   CURVE      spin SPEED                   SPEED per second, on and on
//              sine AMPLITUDE PERIOD [PHASE] a swing about the rest pose; PHASE in periods
//              linear FROM TO SECONDS hold|loop   a move that stops at TO, or starts over
//   *PARAMETER scales the track by that float parameter of the Animator ("*Blend")
// Every value is an offset from the pose the part had when the clip started: 0 is that pose.
// "Drum: rotation x spin 180" turns Drum half a turn a second.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

struct ClipTrack {
    enum class Property { rotation, position, scale };
    enum class Curve { spin, sine, linear };

    std::string path;  // "" : the clip's own object
    Property property = Property::rotation;
    Vec3 axis{1.0f, 0.0f, 0.0f};  // (1, 1, 1) for a scale on xyz
    Curve curve = Curve::spin;
    float speed = 0.0f;                                     // spin
    float amplitude = 0.0f, period = 1.0f, phase = 0.0f;   // sine
    float from = 0.0f, to = 0.0f, duration = 1.0f;         // linear
    bool loop = false;                                      // linear
    std::string parameter;  // "" : not scaled

    /// The offset from the rest pose `seconds` into the clip (degrees, metres or share of scale).
    float value(float seconds) const;
};

/// Reads one track; false with `error` saying what is wrong.
bool parse_track(std::string_view text, ClipTrack& out, std::string& error);

class ClipDefinition : public Component {
    FURROW_TYPE(ClipDefinition)

public:
    /// The clip's name, as states and Animation clips name it.
    std::string clip;
    std::vector<std::string> tracks;

    /// The tracks that can be read (a bad one is logged once and left out).
    const std::vector<ClipTrack>& parsed() const;

    void fields(FieldVisitor& v) override;
    /// A track that cannot be read or whose path names no part below the object.
    std::string load_problem() const override;

private:
    mutable std::vector<ClipTrack> parsed_;
    mutable std::vector<std::string> parsed_from_;
    mutable bool parsed_once_ = false;
};

/// The object's ClipDefinition named `clip`, or null.
const ClipDefinition* find_clip(const GameObject& object, std::string_view clip);

}  // namespace furrow
