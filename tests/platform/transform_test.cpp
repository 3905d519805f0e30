// Transforms: world and local pose under rotated and scaled parents, re-parenting that keeps the
// world pose, turning in own and world axes, turning about a point, looking at a point, finding
// by path, and the order of children.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/json_fields.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Absolute tolerance per component, wide enough for the rounding that chained rotations leave.
// Checks on Euler angles pass 1e-2f instead, because those are in degrees.
constexpr float kTol = 1e-4f;

void expect_vec_near(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// The limit is one angle in degrees between the two rotations, so callers need no tolerance per
// quaternion component.
void expect_same_rotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
    EXPECT_LT(quat_angle(actual, expected), degrees);
}

class TransformTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and with it a new World, for each test. The log is reached
    // through free functions and outlives both, so it has to be emptied here.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
    }
    // The object belongs to the world. The reference is good until that object is destroyed or the
    // fixture goes.
    Transform& make(const std::string& name, Transform* parent = nullptr) { return world.create(name, parent)->transform(); }

    World world{FURROW_TEST_FIXTURES "/assets"};
};

TEST_F(TransformTest, WorldPoseUnderRotatedScaledParent) {
    Transform& parent = make("Parent");
    parent.set_local_position({10, 0, 0});
    parent.set_local_euler_angles({0, 90, 0});
    parent.set_local_scale({2, 2, 2});
    Transform& child = make("Child", &parent);
    child.set_local_position({0, 0, 1});
    child.set_local_euler_angles({0, 90, 0});
    child.set_local_scale({1, 3, 1});

    // One unit forward of a parent that faces +X at twice the size.
    expect_vec_near(child.position(), {12, 0, 0});
    expect_vec_near(child.forward(), -kForward);  // two right turns
    // The yaws add up, 90 + 90. The margin is wider because this compares degrees.
    expect_vec_near(child.euler_angles(), {0, 180, 0}, 1e-2f);
    // With a uniform parent the scales simply multiply: 2 * 1, 2 * 3, 2 * 1.
    expect_vec_near(child.lossy_scale(), {2, 6, 2});
    // The point is stretched by the child's 3 and the parent's 2, so it sits 6 above (12, 0, 0).
    // Turns about the vertical leave that height alone.
    expect_vec_near(child.transform_point({0, 1, 0}), {12, 6, 0});
    expect_vec_near(child.inverse_transform_point(child.transform_point({0.5f, -2, 7})), {0.5f, -2, 7});
    // Directions take the turn but not the scale: the length stays 1 although the child's world
    // scale along z is 2.
    expect_vec_near(child.transform_direction(kForward), child.forward());
    expect_vec_near(child.inverse_transform_direction(child.right()), kRight);
}

TEST_F(TransformTest, NonUniformParentScaleStretchesChildOffsets) {
    Transform& parent = make("Parent");
    parent.set_local_position({1, 2, 3});
    parent.set_local_scale({2, 1, 0.5f});
    Transform& child = make("Child", &parent);
    child.set_local_position({1, 1, 1});
    // Scale acts on the offset before the parent's position is added: 1 + 2 * 1, 2 + 1 * 1, 3 +
    // 0.5 * 1.
    expect_vec_near(child.position(), {3, 3, 3.5f});
}

TEST_F(TransformTest, SettingWorldPoseUnderParentSolvesLocalPose) {
    Transform& grand = make("Grand");
    grand.set_local_position({0, 5, 0});
    grand.set_local_euler_angles({0, 0, 90});
    Transform& parent = make("Parent", &grand);
    parent.set_local_position({3, 0, 0});
    parent.set_local_euler_angles({30, 60, 0});
    parent.set_local_scale({2, 2, 2});
    Transform& child = make("Child", &parent);

    Vec3 p{4, -1, 2};
    Quat q = quat_from_euler({10, 200, 35});
    // Both arguments are world values. Two turned parents, an offset and a scale of 2 lie between
    // them and the local pose that has to be stored.
    child.set_position_and_rotation(p, q);
    expect_vec_near(child.position(), p);
    expect_same_rotation(child.rotation(), q);
    // The local pose is what the parent chain needs, not the world values copied in.
    expect_vec_near(parent.transform_point(child.local_position()), p);

    child.set_euler_angles({0, 45, 0});
    expect_vec_near(child.euler_angles(), {0, 45, 0}, 1e-2f);
    expect_vec_near(child.position(), p);  // turning leaves the position alone
}

// ---- re-parenting ------------------------------------------------------------------------------

struct ReparentCase {
    // The old values pose the parent being left, the new ones the parent being joined. Both
    // parents are scene roots, so their local values are also their world values.
    const char* what;
    Vec3 old_pos, old_euler, old_scale;
    Vec3 new_pos, new_euler, new_scale;
};
// gtest prints a failing parameter through this operator. Without it the report would show raw
// bytes.
std::ostream& operator<<(std::ostream& os, const ReparentCase& c) { return os << c.what; }

// Keep the scales uniform. A stretched parent that is also turned against its child gives a
// sheared pose, which position, rotation and scale cannot hold, so the world scale could not be
// kept.
const ReparentCase kReparents[] = {
    {"plain to plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
    {"to a turned parent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {"to a scaled turned parent", {-4, 1, 0}, {0, 30, 0}, {1, 1, 1}, {1, 2, 3}, {20, 90, 10}, {2, 2, 2}},
    {"from a scaled parent", {5, 5, 5}, {45, 0, 0}, {3, 3, 3}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"between turned scaled parents", {1, 0, 1}, {0, 0, 60}, {0.5f, 0.5f, 0.5f}, {-2, 0, 7}, {0, 270, 15}, {4, 4, 4}},
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsWorldPoseUnlessAskedNotTo) {
    const ReparentCase& c = GetParam();
    Transform& from = make("From");
    from.set_local_position(c.old_pos);
    from.set_local_euler_angles(c.old_euler);
    from.set_local_scale(c.old_scale);
    Transform& to = make("To");
    to.set_local_position(c.new_pos);
    to.set_local_euler_angles(c.new_euler);
    to.set_local_scale(c.new_scale);
    Transform& child = make("Child", &from);
    child.set_local_position({1, 2, 3});
    child.set_local_euler_angles({0, 20, 0});

    // Taken before the move, since these are what set_parent has to preserve while it rewrites the
    // local pose.
    Vec3 p = child.position();
    Quat q = child.rotation();
    Vec3 s = child.lossy_scale();
    child.set_parent(&to);
    EXPECT_EQ(child.parent(), &to);
    expect_vec_near(child.position(), p);
    expect_same_rotation(child.rotation(), q);
    expect_vec_near(child.lossy_scale(), s);

    // Without keeping the world pose the local pose stays as it is.
    Vec3 local = child.local_position();
    // The local numbers now apply under the other parent, so the object jumps. In "plain to plain"
    // the child was at (1, 2, 3) and became local (0, 0, 0) under To; back under From it lands on
    // the origin.
    child.set_parent(&from, false);
    expect_vec_near(child.local_position(), local);
    expect_vec_near(child.position(), from.transform_point(local));

    // Back to the scene root, keeping the world pose.
    p = child.position();
    // Position and rotation are read afresh because the previous step moved the object.
    q = child.rotation();
    child.set_parent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    // Without a parent, local and world pose are the same thing, so the saved world values must
    // now be the local ones.
    expect_vec_near(child.local_position(), p);
    expect_same_rotation(child.local_rotation(), q);
}

INSTANTIATE_TEST_SUITE_P(Transform, ReparentTest, ::testing::ValuesIn(kReparents));

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    Transform& a = make("A");
    Transform& b = make("B", &a);
    Transform& c = make("C", &b);
    // Accepting this would close the loop A, B, C, A, and a walk up the parents, such as
    // chain_matrix below, would never end. The refusal leaves the tree as it was and throws
    // nothing.
    a.set_parent(&c);
    a.set_parent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(c.is_child_of(a));
    EXPECT_FALSE(a.is_child_of(c));
    EXPECT_EQ(&c.root(), &a);
}

// ---- turning -----------------------------------------------------------------------------------

struct RotateCase {
    const char* what;
    Vec3 start_euler;  // world rotation before the turn
    Vec3 turn;         // Euler turn
    Space space;
    Vec3 forward, up;  // world forward and up after it
};
std::ostream& operator<<(std::ostream& os, const RotateCase& c) { return os << c.what; }

// In the rolled rows the object's own up points to -X. A yaw about that axis lifts forward to
// world up and leaves up where it is; about world Y the same yaw sends forward to +X and the
// tipped up to +Z.
const RotateCase kRotates[] = {
    // Facing +X: its own right is world back, so pitching in its own axes looks down, while
    // pitching about the world's X leaves its forward alone and tips its up forward.
    {"pitch in own axes", {0, 90, 0}, {90, 0, 0}, Space::self, -kUp, kRight},
    {"pitch in world axes", {0, 90, 0}, {90, 0, 0}, Space::world, kRight, kForward},
    {"yaw in own axes after a roll", {0, 0, 90}, {0, 90, 0}, Space::self, kUp, -kRight},
    {"yaw in world axes after a roll", {0, 0, 90}, {0, 90, 0}, Space::world, kRight, kForward},
    {"identity start, either space", {0, 0, 0}, {0, 90, 0}, Space::self, kRight, kUp},
};

class RotateTest : public TransformTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTest, TurnsAboutTheRightAxes) {
    const RotateCase& c = GetParam();
    // Under a turned parent, so that "world" and "local" differ too.
    Transform& parent = make("Parent");
    parent.set_local_euler_angles({0, 0, 45});
    Transform& t = make("T", &parent);
    // These are world angles, so the start matches the table whatever the parent's 45 degree roll.
    t.set_euler_angles(c.start_euler);
    t.rotate(c.turn, c.space);
    expect_vec_near(t.forward(), c.forward);
    expect_vec_near(t.up(), c.up);

    // The axis-angle form turns the same way.
    Transform& u = make("U", &parent);
    u.set_euler_angles(c.start_euler);
    // Each row turns about one axis only, so the first non-zero component picks the axis and the
    // sum below is just its angle. A row with two components would need this form rewritten.
    Vec3 axis = c.turn.x != 0 ? kRight : (c.turn.y != 0 ? kUp : kForward);
    u.rotate(axis, c.turn.x + c.turn.y + c.turn.z, c.space);
    expect_same_rotation(u.rotation(), t.rotation());
}

INSTANTIATE_TEST_SUITE_P(Transform, RotateTest, ::testing::ValuesIn(kRotates));

TEST_F(TransformTest, RotateAroundPointMovesAndTurns) {
    Transform& parent = make("Parent");
    parent.set_local_position({1, 0, 0});
    // The scale must not leak into the turn: the distance from the point is measured in world
    // units.
    parent.set_local_scale({2, 2, 2});
    Transform& t = make("T", &parent);
    t.set_position({3, 1, 0});
    // A quarter turn right about a vertical axis through (1, 0, 0): +X offsets swing to -Z.
    t.rotate_around({1, 0, 0}, kUp, 90);
    // The offset from the point is (2, 1, 0). The quarter turn makes it (0, 1, -2), and adding (1,
    // 0, 0) gives this position.
    expect_vec_near(t.position(), {1, 1, -2});
    expect_vec_near(t.forward(), kRight);
    // The opposite turn has to undo both the move and the facing, which shows that the two use the
    // same angle.
    t.rotate_around({1, 0, 0}, kUp, -90);
    expect_vec_near(t.position(), {3, 1, 0});
    expect_vec_near(t.forward(), kForward);
}

TEST_F(TransformTest, TranslateInOwnOrWorldAxes) {
    Transform& t = make("T");
    t.set_euler_angles({0, 90, 0});
    // The default is the object's own axes: facing +X, two units forward are two units along world
    // X. The call below asks for world axes and moves along Z instead.
    t.translate({0, 0, 2});
    expect_vec_near(t.position(), {2, 0, 0});
    t.translate({0, 0, 2}, Space::world);
    expect_vec_near(t.position(), {2, 0, 2});
}

struct LookCase {
    Vec3 from, target, up;
};
// Only the target is printed, which is enough to tell the rows apart as long as no two share one.
std::ostream& operator<<(std::ostream& os, const LookCase& c) {
    return os << "(" << c.target.x << ", " << c.target.y << ", " << c.target.z << ")";
}

// The fifth row looks straight along its up vector, where no roll is defined. The last row gives
// an up of +X, so the object has to roll onto its side.
const LookCase kLooks[] = {
    {{0, 0, 0}, {10, 0, 0}, kUp},   {{0, 0, 0}, {0, 10, 10}, kUp}, {{1, 2, 3}, {1, 2, -5}, kUp},
    {{0, 0, 0}, {-3, -4, 0}, kUp},  {{0, 0, 0}, {0, 5, 0}, kUp},   {{2, 0, 0}, {2, 0, 9}, kRight},
};

class LookAtTest : public TransformTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAtTest, ForwardPointsAtTargetUnderTurnedParent) {
    const LookCase& c = GetParam();
    Transform& parent = make("Parent");
    parent.set_local_euler_angles({20, 70, -30});
    parent.set_local_position({1, 1, 1});
    Transform& t = make("T", &parent);
    // The position comes first, since look_at aims from wherever the object stands when it is
    // called.
    t.set_position(c.from);
    t.look_at(c.target, c.up);
    expect_vec_near(t.forward(), glm::normalize(c.target - c.from));
    Vec3 f = t.forward();
    // Takes out the part of up that lies along the view, leaving what the object's up can follow.
    // For target (0, 10, 10), f is about (0, 0.71, 0.71) and the rest is (0, 0.5, -0.5).
    Vec3 up_in_plane = c.up - f * glm::dot(c.up, f);
    // Looking along up leaves nothing to normalize, so that row checks forward only.
    if (glm::length(up_in_plane) > 1e-3f) expect_vec_near(t.up(), glm::normalize(up_in_plane));
}

INSTANTIATE_TEST_SUITE_P(Transform, LookAtTest, ::testing::ValuesIn(kLooks));

TEST_F(TransformTest, LookAtOwnPositionKeepsRotation) {
    Transform& t = make("T");
    t.set_position({1, 1, 1});
    t.set_euler_angles({0, 30, 0});
    // The direction to the object's own position has no length and so no heading; turning to it
    // would divide by zero.
    t.look_at({1, 1, 1});
    expect_vec_near(t.euler_angles(), {0, 30, 0}, 1e-2f);
}

TEST_F(TransformTest, LookAtMatchesEulerConvention) {
    Transform& t = make("T");
    t.look_at({0, 10, 10});  // up and ahead: a negative pitch
    // 10 up and 10 ahead is 45 degrees. Positive pitch looks down, so this is -45, reported as
    // 315.
    expect_vec_near(t.euler_angles(), {315, 0, 0}, 1e-2f);
    // The new heading replaces the old one entirely: none of the earlier pitch may remain.
    t.look_at({-5, 0, 0});
    expect_vec_near(t.euler_angles(), {0, 270, 0}, 1e-2f);
}

// ---- hierarchy ---------------------------------------------------------------------------------

TEST_F(TransformTest, FindByPathSeesInactiveChildren) {
    Transform& car = make("Car");
    Transform& wheels = make("Wheels", &car);
    Transform& front_left = make("FrontLeft", &wheels);
    make("FrontRight", &wheels);
    Transform& body = make("Body", &car);
    // The inactive object stands in the middle of the path, so find has to pass through it, and on
    // the last line it even starts from it.
    wheels.game_object().set_active(false);

    EXPECT_EQ(car.find("Wheels/FrontLeft"), &front_left);
    EXPECT_EQ(car.find("Body"), &body);
    // An empty path names the starting transform itself, while a failed step gives null.
    EXPECT_EQ(car.find(""), &car);
    EXPECT_EQ(car.find("Wheels/Missing"), nullptr);
    EXPECT_EQ(car.find("FrontLeft"), nullptr);  // only direct children at each step
    EXPECT_EQ(wheels.find("FrontRight")->game_object().name(), "FrontRight");
}

TEST_F(TransformTest, ChildrenKeepOrderOfArrival) {
    Transform& row = make("Row");
    Transform& a = make("A", &row);
    Transform& b = make("B", &row);
    Transform& c = make("C", &row);
    // An assertion that stops the test, because child() throws for an index the list does not
    // have.
    ASSERT_EQ(row.child_count(), 3);
    EXPECT_EQ(row.child(0), &a);
    EXPECT_EQ(row.child(2), &c);
    EXPECT_EQ(b.sibling_index(), 1);

    // Re-parenting to the same parent changes nothing; leaving and coming back goes last.
    a.set_parent(&row);
    EXPECT_EQ(a.sibling_index(), 0);
    // Leaving closes the gap at once: B and C each move down one place, so indices held from
    // before are stale.
    a.set_parent(nullptr);
    EXPECT_EQ(row.child_count(), 2);
    EXPECT_EQ(b.sibling_index(), 0);
    EXPECT_EQ(c.sibling_index(), 1);
    a.set_parent(&row);
    EXPECT_EQ(a.sibling_index(), 2);
    EXPECT_EQ(row.child(0), &b);

    // A destroyed child leaves the list.
    world.destroy_now(&b.game_object());
    ASSERT_EQ(row.child_count(), 2);
    EXPECT_EQ(row.child(0), &c);
    EXPECT_EQ(a.sibling_index(), 1);

    // With two children left, 2 is one past the end. Negative indices are refused the same way.
    EXPECT_THROW(row.child(2), MissingObjectError);
    EXPECT_THROW(row.child(-1), MissingObjectError);
}

TEST_F(TransformTest, EditorFieldsReadAndWriteLocalPose) {
    Transform& t = make("T");
    t.set_local_position({1, 2, 3});
    t.set_local_euler_angles({10, 20, 30});
    Json out;
    JsonFieldWriter writer(out, [](const RefField&) { return Json(); });
    t.fields(writer);
    // Rotation is written as Euler angles in degrees and gets a margin for the conversion.
    // Position has to come out exactly as it was set.
    EXPECT_NEAR(out["rotation"][0].get<float>(), 10.0f, 1e-3f);
    EXPECT_NEAR(out["rotation"][2].get<float>(), 30.0f, 1e-3f);
    EXPECT_EQ(out["position"][1].get<float>(), 2.0f);

    // Position is left out on purpose: a missing field must keep its present value, which the last
    // check confirms.
    Json in = {{"rotation", {0, 90, 0}}, {"scale", {2, 2, 2}}};
    JsonFieldReader reader(in, nullptr, nullptr);
    t.fields(reader);
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    expect_vec_near(t.forward(), kRight);
    expect_vec_near(t.local_scale(), {2, 2, 2});
    expect_vec_near(t.local_position(), {1, 2, 3});
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// The world pose the chain of local poses gives, worked out afresh each time.
glm::mat4 chain_matrix(const Transform& t) {
    // Read right to left: scale, then turn, then move. The same order has to be used in the
    // transform itself, since the test below compares exact floats.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
                  glm::scale(glm::mat4(1.0f), t.local_scale());
    // The parent's whole matrix goes on the left. Regrouping the products would be equal in
    // algebra but could differ in the last bits.
    return t.parent() ? chain_matrix(*t.parent()) * m : m;
}

// Chained from the rotations alone, because the matrix mixes scale into its axes.
Quat chain_rotation(const Transform& t) {
    return t.parent() ? chain_rotation(*t.parent()) * t.local_rotation() : t.local_rotation();
}

// The world pose is kept between changes; every way of moving an object, or one above it, or
// moving it under another must bring it up to date, to the bit, and a pose_version that stays
// the same must mean a pose that did.
TEST_F(TransformTest, KeptWorldPoseFollowsEveryChangeAboveAndBelow) {
    std::vector<Transform*> all;
    // Builds a binary tree by integer division: t1 and t2 under t0, t3 and t4 under t1, t5 under
    // t2. One change can then reach two levels down.
    for (int i = 0; i < 6; ++i)
        all.push_back(&make("t" + std::to_string(i), i > 0 ? all[static_cast<std::size_t>(i - 1) / 2] : nullptr));
    // The fixed seed makes the same moves on each run, so the step number in a failure can be
    // replayed.
    std::mt19937 rng(3);
    auto any = [&] { return all[rng() % all.size()]; };
    // Gives -10.0 to 9.9 in tenths; a draw of 37 becomes -6.3. The cast to int comes before the
    // subtraction, which would wrap around in unsigned arithmetic.
    auto value = [&] { return static_cast<float>(static_cast<int>(rng() % 200) - 100) / 10.0f; };
    std::vector<std::uint64_t> versions;
    std::vector<glm::mat4> poses;
    for (int step = 0; step < 600; ++step) {
        versions.clear();
        poses.clear();
        // Reading all poses before the change means it meets poses already worked out, so one that
        // is wrongly kept will show.
        for (const Transform* u : all) {
            versions.push_back(u->pose_version());
            poses.push_back(u->local_to_world());
        }
        Transform& t = *any();
        switch (rng() % 9) {
            case 0: t.set_local_position({value(), value(), value()}); break;
            case 1: t.set_local_euler_angles({value() * 9.0f, value() * 9.0f, 0.0f}); break;
            // The x scale runs from 0.5 to 1.495. It must stay away from zero, or setting a world
            // pose below this object would need an inverse that does not exist.
            case 2: t.set_local_scale({1.0f + value() / 20.0f, 1.5f, 1.0f}); break;
            case 3: t.set_position({value(), value(), value()}); break;
            case 4: t.rotate({0.0f, value(), 0.0f}, step % 2 ? Space::self : Space::world); break;
            // The pick may be the object itself or one of its descendants. That move is refused,
            // and the unchanged tree is checked like any other result.
            case 5: t.set_parent(rng() % 3 ? any() : nullptr, step % 2 == 0); break;
            case 6: t.look_at({value(), value(), value()}); break;
            case 7: {
                Json j = {{"position", {value(), 0.0f, value()}}};
                JsonFieldReader reader(j, nullptr, nullptr);
                t.fields(reader);
                break;
            }
            case 8: t.translate({value(), 0.0f, 0.0f}); break;
        }
        // All six are checked, not just the one changed, since its descendants move with it and
        // the others must not.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Transform* u = all[i];
            // Half the time the version is asked before the pose, half the time after.
            std::uint64_t version = step % 2 ? u->pose_version() : 0;
            ASSERT_EQ(u->local_to_world(), chain_matrix(*u)) << "step " << step;
            ASSERT_EQ(u->rotation(), chain_rotation(*u)) << "step " << step;
            if (step % 2 == 0) version = u->pose_version();
            // Only this direction is required: a new version with an unchanged pose is allowed, an
            // old version with a new pose is not.
            if (version == versions[i]) {
                ASSERT_EQ(u->local_to_world(), poses[i]) << "step " << step << ", " << u->game_object().name();
            }
        }
    }
}

}  // namespace
}  // namespace furrow
