// Clip tracks as scene data: the value each curve gives at a time, the track lines that cannot be
// read, and scene files with a bad track failing to load with the file, the object and the field
// named.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/effects/clip_definition.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Two tables drive most of the checks here. A kCurves row is a line of text that parse_track turns
// into a ClipTrack, which is then asked for its value at one time; this half needs no world. A
// kBrokenClips row names a scene that a World must refuse, and there the outcome is read back from
// the shared log. That half loads a good scene first, so that a refused load can be seen to leave
// it active.
struct CurveCase {
    const char* track;
    float seconds;
    float value;
};
std::ostream& operator<<(std::ostream& os, const CurveCase& c) { return os << c.track << " at " << c.seconds; }

// A few rows worked out: spin 100 for 4 s is 400 degrees, less a turn of 360 gives 40. The looping
// scale at 3 s of a 2 s run is 1 s into its second pass, half of 0.5, so 0.25. The last number of
// the z swing is a share of the period, so 0.25 starts it at its full 20.
const CurveCase kCurves[] = {
    {"rotation x spin 90", 0.5f, 45.0f},
    {"rotation x spin -90", 0.5f, -45.0f},
    {"rotation x spin 100", 4.0f, 40.0f},  // kept within a turn
    {"position y sine 0.2 2", 0.5f, 0.2f},  // a quarter period: the top of the swing
    {"position y sine 0.2 2", 1.5f, -0.2f},
    {"position y sine 0.2 2", 2.0f, 0.0f},
    {"rotation z sine 20 1 0.25", 0.0f, 20.0f},  // a quarter period ahead
    {"Arm: rotation z linear 0 90 2 hold", 1.0f, 45.0f},
    {"Arm: rotation z linear 0 90 2 hold", 5.0f, 90.0f},
    {"scale xyz linear 0 0.5 2 loop", 3.0f, 0.25f},
    {"scale y linear 1 0 0 hold", 0.0f, 0.0f},  // no time to move: at once at the end
};

class ClipCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ClipCurveTest, GivesItsOffsetAtATime) {
    const CurveCase& c = GetParam();
    ClipTrack track;
    std::string error;
    // Stops the case on a failed parse, since the track's value would then mean nothing.
    ASSERT_TRUE(parse_track(c.track, track, error)) << error;
    EXPECT_NEAR(track.value(c.seconds), c.value, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ClipDefinition, ClipCurveTest, ::testing::ValuesIn(kCurves));

TEST(ClipTrackTest, ReadsPathPropertyAxisAndParameter) {
    ClipTrack track;
    std::string error;
    ASSERT_TRUE(parse_track("Arm/Left: rotation z linear 0 90 1 hold *Blend", track, error)) << error;
    EXPECT_EQ(track.path, "Arm/Left");
    EXPECT_EQ(track.property, ClipTrack::Property::rotation);
    EXPECT_EQ(track.axis, kForward);
    EXPECT_EQ(track.parameter, "Blend");
    // Reads into the same track again, so the empty path below also shows that nothing of
    // "Arm/Left" is left over.
    ASSERT_TRUE(parse_track("scale xyz sine 0.1 0.8", track, error)) << error;
    EXPECT_EQ(track.path, "");
    EXPECT_EQ(track.axis, Vec3(1.0f));
}

TEST(ClipTrackTest, LinesThatCannotBeReadSayWhy) {
    struct Case {
        const char* track;
        const char* why;
    };
    // Some rows sit next to a line that is accepted: xyz is an axis for scale but not for
    // rotation, and 0 seconds is allowed for a linear move (see kCurves) but not as the period of
    // a swing.
    const Case cases[] = {
        {"rotation x wobble 3", "unknown curve 'wobble'"},
        {"spin x spin 3", "unknown property 'spin'"},
        {"rotation xyz spin 3", "unknown axis 'xyz'"},
        {"rotation x spin", "spin takes one number"},
        {"rotation x spin fast", "'fast' is not a number"},
        {"position y sine 0.2 0", "period is above 0"},
        {"position y sine 0.2", "sine takes AMPLITUDE PERIOD"},
        {"rotation z linear 0 90 2", "linear takes FROM TO SECONDS hold|loop"},
        {"rotation z linear 0 90 2 bounce", "linear takes FROM TO SECONDS hold|loop"},
        {": rotation x spin 3", "empty path"},
        {"rotation x spin 3 *", "names no parameter"},
        {"rotation", "expected [PATH:]"},
    };
    for (const Case& c : cases) {
        ClipTrack track;
        std::string error;
        EXPECT_FALSE(parse_track(c.track, track, error)) << c.track;
        // Looks for a part of the message only, so its wording around that part may change freely.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.track << ": " << error;
    }
}

// ---- scene files -------------------------------------------------------------------------------

struct BrokenClipCase {
    const char* scene;
    // Pieces that must all occur in the one error, in any order.
    std::vector<std::string> named;
};
std::ostream& operator<<(std::ostream& os, const BrokenClipCase& c) { return os << c.scene; }

// Track numbers count from 0, so tracks[1] is the second track of its clip.
const BrokenClipCase kBrokenClips[] = {
    {"BrokenClipCurve", {"BrokenClipCurve.json", "Machine/Reel", "ClipDefinition", "tracks[1]", "wobble"}},
    {"BrokenClipPath", {"BrokenClipPath.json", "Reel", "ClipDefinition", "tracks[0]", "'Drumm'"}},
    {"BrokenClipInPrefab", {"BrokenClipInPrefab.json", "Sprayer/Boom", "tracks[0]", "'two' is not a number"}},
};

class BrokenClipSceneTest : public ::testing::TestWithParam<BrokenClipCase> {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
    }
    // Built before SetUp runs, so log lines from its construction are cleared there. The macro
    // must be a string literal, as it is joined to "/assets" when compiled.
    World world{FURROW_TEST_FIXTURES "/assets"};
};

TEST_P(BrokenClipSceneTest, FailsToLoadNamingTheFileObjectAndField) {
    const BrokenClipCase& c = GetParam();
    world.load_scene("Bare");
    // A frame follows each load before the active scene is looked at.
    world.frame(1.0f / 60);
    ASSERT_EQ(world.active_scene().name(), "Bare");
    // Drops what loading the good scene logged, so that the errors counted below come from the
    // broken one.
    log_clear();

    world.load_scene(c.scene);
    world.frame(1.0f / 60);

    std::vector<std::string> errors;
    for (const LogLine& l : log_lines())
        if (l.level == LogLevel::error) errors.push_back(l.text);
    // Exactly one error: a single bad track must not be reported twice. It has to be an ASSERT,
    // because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& piece : c.named) EXPECT_NE(errors[0].find(piece), std::string::npos) << piece << " in: " << errors[0];
    EXPECT_EQ(world.active_scene().name(), "Bare");
}

INSTANTIATE_TEST_SUITE_P(ClipDefinition, BrokenClipSceneTest, ::testing::ValuesIn(kBrokenClips));

}  // namespace
}  // namespace furrow
