// Rotations and angles: the Euler convention (z, then x, then y; read back in [0, 360)), what the
// turns do to the axes of a left-handed frame, look rotations, and angle wrapping.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <glm/geometric.hpp>

#include "platform/math.hpp"

namespace furrow {
namespace {

constexpr float kTol = 1e-4f;

void expect_vec_near(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// ---- what an Euler turn does to a direction ----------------------------------------------------

std::ostream& operator<<(std::ostream& os, const Vec3& v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

struct TurnCase {
    Vec3 euler;
    Vec3 in;
    Vec3 out;
};
std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << "euler " << c.euler << " on " << c.in; }

const TurnCase kTurns[] = {
    {{0, 90, 0}, kForward, kRight},             // yaw right turns forward to the right
    {{0, -90, 0}, kForward, -kRight},
    {{0, 180, 0}, kForward, -kForward},
    {{0, 90, 0}, kRight, -kForward},
    {{90, 0, 0}, kForward, -kUp},               // positive pitch looks down
    {{-90, 0, 0}, kForward, kUp},
    {{0, 0, 90}, kRight, kUp},                  // positive roll lifts the right side
    {{0, 0, 90}, kUp, -kRight},
    // Order: z first, then x, then y. Applied in another order these give other results.
    {{0, 90, 90}, kRight, kUp},                 // roll lifts right to up; yaw leaves up alone
    {{0, 90, 90}, kUp, kForward},               // roll: up to left; yaw: left to forward
    {{90, 90, 0}, kForward, -kUp},              // pitch down; yaw leaves down alone
    {{90, 90, 0}, kUp, kRight},                 // pitch: up to forward; yaw: forward to right
    {{90, 0, 90}, kRight, kForward},            // roll: right to up; pitch: up to forward
    {{45, 0, 0}, kForward, Vec3(0, -std::sqrt(0.5f), std::sqrt(0.5f))},
};

class EulerTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EulerTurnTest, TurnsDirectionAsTheFrameDefines) {
    const TurnCase& c = GetParam();
    expect_vec_near(quat_from_euler(c.euler) * c.in, c.out);
}

INSTANTIATE_TEST_SUITE_P(Math, EulerTurnTest, ::testing::ValuesIn(kTurns));

// ---- Euler ↔ quaternion round trips ------------------------------------------------------------

struct RoundTripCase {
    Vec3 euler;
    // The angles read back when they are unique (x away from ±90); gimbal cases only promise the
    // same rotation.
    bool exact_angles;
    Vec3 read_back;
};
std::ostream& operator<<(std::ostream& os, const RoundTripCase& c) { return os << "euler " << c.euler; }

const RoundTripCase kRoundTrips[] = {
    {{0, 0, 0}, true, {0, 0, 0}},
    {{30, 0, 0}, true, {30, 0, 0}},
    {{0, 45, 0}, true, {0, 45, 0}},
    {{0, 0, 60}, true, {0, 0, 60}},
    {{10, 20, 30}, true, {10, 20, 30}},
    {{-30, -45, -60}, true, {330, 315, 300}},
    {{350, 270, 15}, true, {350, 270, 15}},
    {{45, 400, 725}, true, {45, 40, 5}},
    {{89, 10, 30}, true, {89, 10, 30}},
    {{271, 200, 300}, true, {271, 200, 300}},
    {{180, 0, 0}, false, {}},  // reads back as (0, 180, 180): other angles, same rotation
    {{90, 0, 0}, false, {}},
    {{90, 30, 0}, false, {}},
    {{90, 30, 40}, false, {}},
    {{90, 0, 75}, false, {}},
    {{270, 0, 0}, false, {}},
    {{270, 100, 20}, false, {}},
    {{-90, 45, 45}, false, {}},
    // Just short of and just past looking straight down: still read back to within a hundredth
    // of a degree, not snapped onto the gimbal case.
    {{89.99f, 10, 30}, false, {}},
    {{90.01f, 200, 10}, false, {}},
    {{89.75f, 10, 20}, false, {}},
    {{90.25f, 0, 0}, false, {}},
    {{90.1f, 30, 40}, false, {}},
    {{269.8f, 60, 5}, false, {}},
};

class EulerRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EulerRoundTripTest, ReadsBackTheSameRotationInRange) {
    const RoundTripCase& c = GetParam();
    Quat q = quat_from_euler(c.euler);
    Vec3 back = euler_from_quat(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f) << "axis " << i;
        EXPECT_LT(back[i], 360.0f) << "axis " << i;
    }
    EXPECT_LT(quat_angle(quat_from_euler(back), q), 0.01f)
        << "read back (" << back.x << ", " << back.y << ", " << back.z << ")";
    if (c.exact_angles) expect_vec_near(back, c.read_back, 1e-2f);
    // The same rotation written with a negated quaternion reads back the same.
    Vec3 back_negated = euler_from_quat(-q);
    EXPECT_LT(quat_angle(quat_from_euler(back_negated), q), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTripTest, ::testing::ValuesIn(kRoundTrips));

TEST(Math, GimbalPitchReadsBackAsPitch) {
    // Looking straight down or up: x reads 90 or 270 and the rest of the turn goes elsewhere.
    EXPECT_NEAR(euler_from_quat(quat_from_euler({90, 30, 40})).x, 90.0f, 1e-2f);
    EXPECT_NEAR(euler_from_quat(quat_from_euler({270, 100, 20})).x, 270.0f, 1e-2f);
}

// ---- axis-angle and look rotations -------------------------------------------------------------

TEST(Math, AngleAxisNeedsNoUnitAxisAndZeroAxisIsIdentity) {
    expect_vec_near(quat_angle_axis(90, Vec3(0, 5, 0)) * kForward, kRight);
    Quat none = quat_angle_axis(90, Vec3(0));
    expect_vec_near(none * kForward, kForward);
    expect_vec_near(none * kUp, kUp);
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
};
std::ostream& operator<<(std::ostream& os, const LookCase& c) { return os << "forward " << c.forward << " up " << c.up; }

const LookCase kLooks[] = {
    {kForward, kUp}, {kRight, kUp},           {-kForward, kUp}, {{1, 1, 1}, kUp}, {{0, -1, 1}, kUp},
    {{3, 0, 4}, {0, 2, 0}}, {kForward, kRight}, {kUp, kUp},      {-kUp, kUp},     {{0, 1e-3f, 1}, kUp},
};

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, ForwardAlongDirectionUpTowardUp) {
    const LookCase& c = GetParam();
    Quat q = quat_look_rotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    expect_vec_near(q * kForward, glm::normalize(c.forward));
    Vec3 up = q * kUp;
    EXPECT_NEAR(glm::dot(up, q * kForward), 0.0f, kTol);
    // Right-angled, right-handed in this frame: right = up × forward as glm computes it.
    expect_vec_near(q * kRight, glm::cross(up, q * kForward));
    Vec3 u = glm::normalize(c.up);
    Vec3 f = glm::normalize(c.forward);
    Vec3 up_in_plane = u - f * glm::dot(u, f);
    if (glm::length(up_in_plane) > 1e-3f) expect_vec_near(up, glm::normalize(up_in_plane));
}

INSTANTIATE_TEST_SUITE_P(Math, LookRotationTest, ::testing::ValuesIn(kLooks));

TEST(Math, LookRotationMatchesEulerAngles) {
    expect_vec_near(euler_from_quat(quat_look_rotation(kRight)), {0, 90, 0}, 1e-2f);
    expect_vec_near(euler_from_quat(quat_look_rotation({0, -1, 1})), {45, 0, 0}, 1e-2f);
    expect_vec_near(euler_from_quat(quat_look_rotation({-1, 1, 0})), {315, 270, 0}, 1e-2f);
    expect_vec_near(euler_from_quat(quat_look_rotation(kForward, kRight)), {0, 0, 270}, 1e-2f);
}

TEST(Math, AngleBetweenRotations) {
    Quat id(1, 0, 0, 0);
    EXPECT_NEAR(quat_angle(id, quat_from_euler({0, 90, 0})), 90.0f, 1e-3f);
    EXPECT_NEAR(quat_angle(quat_from_euler({0, 350, 0}), quat_from_euler({0, 10, 0})), 20.0f, 1e-2f);
    EXPECT_NEAR(quat_angle(id, quat_from_euler({0, 180, 0})), 180.0f, 1e-2f);
    Quat q = quat_from_euler({10, 20, 30});
    EXPECT_NEAR(quat_angle(q, -q), 0.0f, 0.05f);  // the same rotation
}

// ---- wrapping ----------------------------------------------------------------------------------

struct WrapCase {
    float in, out;
};
std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.in; }

const WrapCase kWraps[] = {
    {0, 0},     {10, 10},    {359.5f, 359.5f}, {360, 0},  {370, 10},  {720, 0},
    {-90, 270}, {-360, 0},   {-370, 350},      {-720, 0}, {1e-6f, 1e-6f},
};

class WrapDegreesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapDegreesTest, IntoZeroTo360) {
    float w = wrap_degrees(GetParam().in);
    EXPECT_NEAR(w, GetParam().out, 1e-4f);
    EXPECT_GE(w, 0.0f);
    EXPECT_LT(w, 360.0f);
}

INSTANTIATE_TEST_SUITE_P(Math, WrapDegreesTest, ::testing::ValuesIn(kWraps));

TEST(Math, WrapOfTinyNegativeStaysBelow360) {
    for (float v : {-1e-6f, -1e-8f, -1e-30f, -0.0f, -360.0f}) {
        float w = wrap_degrees(v);
        EXPECT_GE(w, 0.0f) << v;
        EXPECT_LT(w, 360.0f) << v;
        EXPECT_FALSE(std::signbit(w)) << v << " wraps to -0";
    }
}

struct DeltaCase {
    float from, to, delta;
};
std::ostream& operator<<(std::ostream& os, const DeltaCase& c) { return os << c.from << " to " << c.to; }

const DeltaCase kDeltas[] = {
    {0, 10, 10},   {10, 0, -10},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
    {0, 190, -170}, {90, -90, 180}, {720, 10, 10},  {-30, 30, 60},  {45, 45, 0},
};

class DeltaDegreesTest : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaDegreesTest, ShortestSignedTurn) {
    const DeltaCase& c = GetParam();
    float d = delta_degrees(c.from, c.to);
    EXPECT_NEAR(d, c.delta, 1e-4f);
    EXPECT_GT(d, -180.0f - 1e-4f);
    EXPECT_LE(d, 180.0f);
}

INSTANTIATE_TEST_SUITE_P(Math, DeltaDegreesTest, ::testing::ValuesIn(kDeltas));

struct TowardCase {
    const char* what;
    Vec3 current, target;
    float max_radians, max_length;
    Vec3 expected;
};
std::ostream& operator<<(std::ostream& os, const TowardCase& c) { return os << c.what; }

const float kQuarter = 1.5707963f;
const TowardCase kTowards[] = {
    {"a small step of a quarter turn", {0, 0, 1}, {1, 0, 0}, 0.1f, 0.0f, {std::sin(0.1f), 0, std::cos(0.1f)}},
    {"the whole turn when it is allowed", {0, 0, 1}, {5, 0, 0}, 3.0f, 0.0f, {1, 0, 0}},
    {"length grows by at most its step", {0, 0, 2}, {0, 0, 10}, 1.0f, 3.0f, {0, 0, 5}},
    {"length reaches the target's", {0, 0, 2}, {0, 0, 10}, 1.0f, 100.0f, {0, 0, 10}},
    {"a turn and a length together", {0, 0, 1}, {0, 4, 0}, kQuarter, 1.0f, {0, 2, 0}},
    {"no turn allowed", {0, 0, 1}, {1, 0, 0}, 0.0f, 0.0f, {0, 0, 1}},
    {"from nothing: length only", {0, 0, 0}, {0, 0, 4}, 1.0f, 1.0f, {0, 0, 1}},
};

class RotateTowardsTest : public ::testing::TestWithParam<TowardCase> {};

TEST_P(RotateTowardsTest, TurnsAndStretchesByAtMostTheSteps) {
    const TowardCase& c = GetParam();
    Vec3 r = rotate_towards(c.current, c.target, c.max_radians, c.max_length);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(r.z, c.expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Math, RotateTowardsTest, ::testing::ValuesIn(kTowards));

TEST(RotateTowards, StraightBackTowardsAboutSomeAxisAcross) {
    Vec3 r = rotate_towards({0, 0, 1}, {0, 0, -1}, kQuarter, 0.0f);
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(r, Vec3(0, 0, 1)), 0.0f, 1e-5f);  // a quarter of the way round
}

}  // namespace
}  // namespace furrow
