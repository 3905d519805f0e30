// Rigid bodies in tiny scenes: falling, resting and sleeping, forces, freeze flags, kinematic
// pushes, teleports through the transform, compound bodies, time scale 0, and a scene file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Runs small physics scenes at a fixed step and compares positions, velocities and sleep states
// with values worked out by hand. The helpers ground() and box() put objects into a World, and
// run_steps() advances it one step per frame, so 50 steps are one second. Bodies enter the physics
// world during a frame, which is why several tests run one before they push. Between frames the
// tests write to transforms, bodies or fields, and the next frame has to carry those writes over
// without disturbing the rest.
constexpr float kStep = 0.02f;

void run_steps(World& w, int steps) {
    for (int i = 0; i < steps; ++i) w.frame(kStep);
}

// With its default settings the ground is flat at y = 0, so a unit box at rest on it has its
// centre at y = 0.5.
GameObject* ground(World& w) {
    GameObject* g = w.create("Ground");
    g->add_component<TerrainCollider>();
    return g;
}

// The body and its collider are created here but join the simulation at the next frame, so a test
// can still change settings that have to hold from the first step.
GameObject* box(World& w, const std::string& name, Vec3 at, float mass = 1.0f) {
    GameObject* o = w.create(name);
    o->transform().set_position(at);
    o->add_component<RigidBody>()->mass = mass;
    o->add_component<BoxCollider>();
    return o;
}

// Velocity is updated before position in each step, so the fall comes out slightly long: 9.81 *
// 0.02² * (50 * 51 / 2) = 5.00 m against the exact 4.905 m. The tolerance of 3 % covers that 2 %
// excess.
TEST(RigidBody, FallsByHalfGTSquared) {
    World w;
    GameObject* o = box(w, "Box", {0, 100, 0});
    run_steps(w, 50);  // one second
    float fallen = 100.0f - o->transform().position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 1.0f, 0.03f * 4.905f);
    EXPECT_NEAR(o->get_component<RigidBody>()->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-6f);
}

// Three separate reasons for a body to hang in the air. The last two keep gravity on, so that the
// kinematic or freeze flag alone has to hold it.
struct StillCase {
    const char* name;
    bool use_gravity;
    bool is_kinematic;
    bool freeze_y;
};

class StaysInAir : public testing::TestWithParam<StillCase> {};

TEST_P(StaysInAir, DoesNotFall) {
    const StillCase& c = GetParam();
    World w;
    GameObject* o = box(w, "Box", {1, 5, 2});
    auto* rb = o->get_component<RigidBody>();
    rb->use_gravity = c.use_gravity;
    rb->is_kinematic = c.is_kinematic;
    rb->freeze_position_y = c.freeze_y;
    run_steps(w, 50);
    EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Settings, StaysInAir,
                         testing::Values(StillCase{"no_gravity", false, false, false}, StillCase{"kinematic", true, true, false},
                                         StillCase{"frozen_y", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box starts exactly in its resting place, so any sinking, sliding or tilting comes from the
// contact itself. Quat(1, 0, 0, 0) is the identity with w first, and the angle is in degrees.
TEST(RigidBody, RestingOnGroundStaysPutAndSleeps) {
    World w;
    ground(w);
    GameObject* o = box(w, "Box", {3, 0.5f, -2});
    run_steps(w, 250);  // five seconds
    Vec3 p = o->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.01f);
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, -2.0f, 1e-3f);
    EXPECT_LT(quat_angle(o->transform().rotation(), Quat(1, 0, 0, 0)), 0.5f);
    EXPECT_TRUE(o->get_component<RigidBody>()->is_sleeping());
    o->get_component<RigidBody>()->add_force({0, 0, 1});
    // There is no frame in between: adding a force has to wake the body at once, not at the next
    // step.
    EXPECT_FALSE(o->get_component<RigidBody>()->is_sleeping());
}

TEST(RigidBody, BoxDroppedOnGroundComesToRestOnIt) {
    World w;
    ground(w);
    GameObject* o = box(w, "Box", {0, 3, 0});
    run_steps(w, 150);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.01f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 push;
    float mass;
    Vec3 velocity_after_one_step;
};

class Forces : public testing::TestWithParam<ForceCase> {};

// Gravity is off and the velocity is read after a single step, so it holds the effect of the push
// and nothing else.
TEST_P(Forces, ChangeVelocityByMode) {
    const ForceCase& c = GetParam();
    World w;
    GameObject* o = box(w, "Box", {0, 5, 0}, c.mass);
    auto* rb = o->get_component<RigidBody>();
    rb->use_gravity = false;
    w.frame(kStep);  // the body is in the world now
    rb->add_force(c.push, c.mode);
    w.frame(kStep);
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.velocity_after_one_step.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocity_after_one_step.y, 1e-4f);
    EXPECT_NEAR(v.z, c.velocity_after_one_step.z, 1e-4f);
}

// A force is divided by mass and multiplied by the step: 100 / 2 * 0.02 = 1. An acceleration skips
// the mass: 50 * 0.02 = 1. An impulse is divided by mass: 4 / 2 = 2. A velocity change is taken as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    testing::Values(ForceCase{"force", ForceMode::force, {100, 0, 0}, 2.0f, {1, 0, 0}},
                    ForceCase{"acceleration", ForceMode::acceleration, {0, 0, 50}, 2.0f, {0, 0, 1}},
                    ForceCase{"impulse", ForceMode::impulse, {0, 4, 0}, 2.0f, {0, 2, 0}},
                    ForceCase{"velocity_change", ForceMode::velocity_change, {3, 0, 0}, 2.0f, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBody, RelativeForceUsesTheBodysAxes) {
    World w;
    GameObject* o = box(w, "Box", {0, 5, 0});
    o->transform().set_euler_angles({0, 90, 0});  // forward is +x now
    auto* rb = o->get_component<RigidBody>();
    rb->use_gravity = false;
    w.frame(kStep);
    // The push is along the body's own z axis. After the turn of 90 degrees about y it must show
    // up as world x, with nothing left on z.
    rb->add_relative_force({0, 0, 2}, ForceMode::velocity_change);
    w.frame(kStep);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
}

// An expected_move of 0 means that the position stays put on that axis, either because it is
// frozen or because nothing drives it. Gravity stays on, so y has to change wherever it is not
// frozen.
struct FreezeCase {
    const char* name;
    int constraints;
    Vec3 velocity;
    Vec3 spin;
    Vec3 expected_move;  // 1 where the position may change
    bool may_turn;
};

class FreezeFlags : public testing::TestWithParam<FreezeCase> {};

// Spin is given twice, as a velocity and as a torque, because a frozen rotation has to resist
// both. Where turning is allowed the two add up to about 2 rad/s, near 57 degrees in half a
// second, far above the limit of 5.
TEST_P(FreezeFlags, Hold) {
    const FreezeCase& c = GetParam();
    World w;
    GameObject* o = box(w, "Box", {0, 5, 0});
    auto* rb = o->get_component<RigidBody>();
    rb->set_constraints(c.constraints);
    w.frame(kStep);
    rb->set_velocity(c.velocity);
    rb->set_angular_velocity(c.spin);
    rb->add_torque(c.spin, ForceMode::velocity_change);
    run_steps(w, 25);
    Vec3 moved = o->transform().position() - Vec3(0, 5, 0);
    // A free axis moves at 1 m/s or more, or falls, during the 0.5 s, so at least about 0.5 m. The
    // limit of 0.1 tells that clearly from a held axis.
    for (int axis = 0; axis < 3; ++axis)
        if (c.expected_move[axis] == 0.0f) EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
        else EXPECT_GT(std::fabs(moved[axis]), 0.1f) << "axis " << axis;
    float turned = quat_angle(o->transform().rotation(), Quat(1, 0, 0, 0));
    if (c.may_turn)
        EXPECT_GT(turned, 5.0f);
    else
        EXPECT_LT(turned, 1e-3f);
}

// In rotation_all z has neither a velocity nor a freeze flag, so its expected move is 0 simply
// because nothing pushes it that way.
INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeFlags,
    testing::Values(FreezeCase{"position_x", freeze_position_x_bit, {2, 0, 1}, {0, 0, 0}, {0, 1, 1}, false},
                    FreezeCase{"position_all", freeze_position_bits, {2, 3, 1}, {0, 1, 0}, {0, 0, 0}, true},
                    FreezeCase{"rotation_all", freeze_rotation_bits, {1, 0, 0}, {3, 2, 1}, {1, 1, 0}, false},
                    FreezeCase{"everything", freeze_all_bits, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The pusher covers 100 * 0.04 = 4 m, from x = -3 to x = 1, and its front face ends at 1.5. The
// faces meet after about 2 m, so the crate is pushed for the second half of the way.
TEST(RigidBody, KinematicBodyPushesADynamicOne) {
    World w;
    ground(w);
    GameObject* pusher = box(w, "Pusher", {-3, 0.5f, 0});
    auto* kin = pusher->get_component<RigidBody>();
    kin->is_kinematic = true;
    GameObject* crate = box(w, "Crate", {0, 0.5f, 0});
    run_steps(w, 5);
    for (int i = 0; i < 100; ++i) {
        // Each target is built on the position reached in the step before, so the frame has to
        // follow within the loop. Repeated calls without it would not add up.
        kin->move_position(kin->position() + Vec3(0.04f, 0, 0));  // 2 m/s
        w.frame(kStep);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-3f);  // kinematic: exactly where it was sent
    EXPECT_GT(crate->transform().position().x, 1.5f);             // pushed ahead of it
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.1f);
}

// For a kinematic body a write to the transform counts as motion over the step, so the body gets a
// velocity from it: 1 m / 0.02 s = 50 m/s. A dynamic body treats the same write as a jump.
TEST(RigidBody, KinematicBodyFollowsItsTransform) {
    World w;
    GameObject* o = box(w, "Lift", {0, 1, 0});
    o->get_component<RigidBody>()->is_kinematic = true;
    run_steps(w, 2);
    o->transform().set_position({0, 2, 0});
    w.frame(kStep);
    EXPECT_NEAR(o->get_component<RigidBody>()->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(o->get_component<RigidBody>()->velocity().y, 50.0f, 1e-2f);  // 1 m in one step
}

// The jump replaces the position and leaves the speed alone. After 25 steps v is about -4.9; the
// next step makes it about -5.1 and moves the box down by 5.1 * 0.02 = 0.1 m from its new height.
TEST(RigidBody, TeleportThroughTransformKeepsVelocity) {
    World w;
    GameObject* o = box(w, "Box", {0, 50, 0});
    run_steps(w, 25);
    float v = o->get_component<RigidBody>()->velocity().y;
    o->transform().set_position({10, 80, -4});
    w.frame(kStep);
    Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, -4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 80.0f + (v - 9.81f * kStep) * kStep, 1e-3f);
    EXPECT_NEAR(o->get_component<RigidBody>()->velocity().y, v - 9.81f * kStep, 1e-3f);
}

// The box's own transform is not written to, only its parent's, yet the body has to follow. The
// local position must stay at 0, which would fail if the old world position were written back over
// the move.
TEST(RigidBody, TeleportOfAParentMovesAChildBody) {
    World w;
    GameObject* rig = w.create("Rig");
    GameObject* o = box(w, "Box", {0, 0, 0});
    o->transform().set_parent(&rig->transform());
    o->get_component<RigidBody>()->use_gravity = false;
    run_steps(w, 2);
    rig->transform().set_position({5, 0, 0});
    w.frame(kStep);
    EXPECT_NEAR(o->get_component<RigidBody>()->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(o->transform().local_position().x, 0.0f, 1e-4f);
}

// The cart has no collider of its own. The centre of mass comes from the two wheels at local (-1,
// -1, 0) and (1, -1, 0), so it lies at (0, -1, 0) in the cart's space, below the object's origin.
TEST(RigidBody, ChildCollidersFormOneBodyAroundTheirMiddle) {
    World w;
    ground(w);
    GameObject* cart = w.create("Cart");
    cart->transform().set_position({0, 4, 0});
    cart->transform().set_euler_angles({0, 30, 0});
    auto* rb = cart->add_component<RigidBody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = w.create(x < 0 ? "Left" : "Right", &cart->transform());
        wheel->transform().set_local_position({x, -1, 0});
        wheel->add_component<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    }
    run_steps(w, 300);
    EXPECT_TRUE(rb->is_sleeping());  // its parts below it do not count as moved while it turns
    EXPECT_NEAR(rb->center_of_mass().y, -1.0f, 1e-4f);
    EXPECT_NEAR(rb->center_of_mass().x, 0.0f, 1e-4f);
    // Resting on the two child boxes: their bottoms on the ground.
    EXPECT_NEAR(cart->transform().position().y, 1.25f, 0.01f);
    EXPECT_LT(quat_angle(cart->transform().rotation(), quat_from_euler({0, 30, 0})), 1.0f);
}

// Which body a collider belongs to follows from its place in the hierarchy, and it has to be
// worked out again whenever the parent changes, in both directions.
TEST(RigidBody, ColliderMovedUnderABodyBecomesPartOfIt) {
    World w;
    GameObject* tractor = box(w, "Tractor", {0, 1, 0});
    auto* rb = tractor->get_component<RigidBody>();
    rb->is_kinematic = true;
    GameObject* tool = w.create("Tool");
    tool->transform().set_position({0, 1, -2});
    auto* hitch = tool->add_component<CapsuleCollider>();
    hitch->direction = 0;
    run_steps(w, 2);
    EXPECT_EQ(hitch->attached_rigid_body(), nullptr);
    tool->transform().set_parent(&tractor->transform());
    for (int i = 0; i < 5; ++i) {
        rb->move_position(rb->position() + Vec3(0.1f, 0, 0));
        w.frame(kStep);
    }
    EXPECT_EQ(hitch->attached_rigid_body(), rb);
    // Five moves of 0.1 carry the tool along from x = 0 to 0.5.
    EXPECT_NEAR(tool->transform().position().x, 0.5f, 1e-4f);
    tool->transform().set_parent(nullptr);
    for (int i = 0; i < 3; ++i) {
        rb->move_position(rb->position() + Vec3(0.1f, 0, 0));
        w.frame(kStep);
    }
    EXPECT_EQ(hitch->attached_rigid_body(), nullptr);
    // The tractor goes on to x = 0.8, but the released tool is static again and stays at 0.5.
    EXPECT_NEAR(tool->transform().position().x, 0.5f, 1e-4f);
}

// A collider belongs to the nearest body, starting with its own object, so a body under another
// one is not merged into it. The cart's top is at y = 1, and the sack comes to rest with its
// centre at 1.5.
TEST(RigidBody, BodyBelowABodyMovesOnItsOwn) {
    World w;
    ground(w);
    GameObject* cart = box(w, "Cart", {0, 0.5f, 0});
    cart->get_component<RigidBody>()->is_kinematic = true;
    GameObject* sack = box(w, "Sack", {0, 3, 0});
    sack->transform().set_parent(&cart->transform());
    run_steps(w, 100);
    // The sack falls onto the cart: its own body, not a part of the cart's.
    EXPECT_NEAR(sack->transform().position().y, 1.5f, 0.01f);
    EXPECT_EQ(sack->get_component<BoxCollider>()->attached_rigid_body(), sack->get_component<RigidBody>());
}

// The simulation writes the crate's pose and so moves the child that carries the collider. If that
// counted as a move made from outside, the body would be woken again and again and could not fall
// asleep.
TEST(RigidBody, BodyWithItsOnlyColliderOnAChildFallsAsleep) {
    World w;
    ground(w);
    GameObject* crate = w.create("Crate");
    crate->transform().set_position({0, 2, 0});
    crate->transform().set_euler_angles({0, 30, 0});
    auto* rb = crate->add_component<RigidBody>();
    GameObject* shell = w.create("Shell", &crate->transform());
    shell->add_component<BoxCollider>();
    run_steps(w, 300);
    EXPECT_TRUE(rb->is_sleeping());
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
}

// The shelf is 0.2 thick around y = 0, so its top is at 0.1 and the box rests at 0.1 + 0.5 = 0.6.
// There is no ground below, so the box would fall past if the shelf were not solid.
TEST(RigidBody, CollidersWithoutABodyAboveThemAreStatic) {
    World w;
    GameObject* shelf = w.create("Shelf");
    shelf->add_component<BoxCollider>()->size = {4, 0.2f, 4};
    GameObject* o = box(w, "Box", {0, 3, 0});
    run_steps(w, 150);
    EXPECT_NEAR(o->transform().position().y, 0.6f, 0.01f);
    EXPECT_NEAR(shelf->transform().position().y, 0.0f, 1e-6f);
}

// The collider is first taken in as static and hangs at y = 4. When the body is added it has to
// leave the static world, or the sack would collide with its own old shape instead of falling.
TEST(RigidBody, AddedLaterItTakesOverTheStaticColliders) {
    World w;
    ground(w);
    GameObject* o = w.create("Sack");
    o->transform().set_position({0, 4, 0});
    o->add_component<BoxCollider>();
    run_steps(w, 10);
    EXPECT_NEAR(o->transform().position().y, 4.0f, 1e-6f);
    o->add_component<RigidBody>();
    run_steps(w, 100);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.01f);
}

// Disabling the body must neither remove the plank's collider nor let it go on moving. Its top is
// at 2.1, so the box rests at 2.6, and the plank must not give way when it is hit.
TEST(RigidBody, RemovingTheBodyLeavesItsCollidersStatic) {
    World w;
    GameObject* plank = box(w, "Plank", {0, 2, 0});
    plank->get_component<BoxCollider>()->size = {4, 0.2f, 4};
    // Without this the plank would already sink a little during the one frame in which it is still
    // a dynamic body.
    plank->get_component<RigidBody>()->use_gravity = false;
    w.frame(kStep);
    plank->get_component<RigidBody>()->set_enabled(false);
    GameObject* o = box(w, "Box", {0, 4, 0});
    run_steps(w, 150);
    EXPECT_NEAR(o->transform().position().y, 2.6f, 0.01f);
    EXPECT_NEAR(plank->transform().position().y, 2.0f, 1e-6f);
}

// The centre is set 0.4 below the middle of the box, at world y = 4.6. A push through that point
// gives speed without spin, and a push beside it gives both.
TEST(RigidBody, CenterOfMassDecidesWhereAForceTurnsIt) {
    World w;
    GameObject* o = box(w, "Box", {0, 5, 0});
    auto* rb = o->get_component<RigidBody>();
    rb->use_gravity = false;
    rb->set_center_of_mass({0, -0.4f, 0});
    w.frame(kStep);
    EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-5f);  // setting it does not move the object
    EXPECT_NEAR(rb->world_center_of_mass().y, 4.6f, 1e-5f);
    rb->add_force_at_position({0, 0, 1}, rb->world_center_of_mass(), ForceMode::impulse);
    w.frame(kStep);
    EXPECT_NEAR(glm::length(rb->angular_velocity()), 0.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    // The push along z acts 0.4 above the centre of mass, so the box turns about x and its top
    // swings toward +z. That is why a point on top moves faster along z than the body itself.
    rb->add_force_at_position({0, 0, 1}, {0, 5, 0}, ForceMode::impulse);  // above the centre: it pitches
    w.frame(kStep);
    EXPECT_GT(std::fabs(rb->angular_velocity().x), 0.1f);
    Vec3 top = o->transform().transform_point({0, 0.5f, 0});
    EXPECT_GT(rb->point_velocity(top).z, rb->velocity().z);
    rb->reset_center_of_mass();
    w.frame(kStep);
    // After the reset the centre is worked out from the collider again, which is centred on the
    // object.
    EXPECT_NEAR(rb->center_of_mass().y, 0.0f, 1e-6f);
}

// The bounds hold the distance along z that the box has covered 2 s after it was set moving at 5
// m/s.
struct SlideCase {
    const char* name;
    float friction;
    float min_slide, max_slide;
};

class Sliding : public testing::TestWithParam<SlideCase> {};

// Both surfaces share the setting: the pair uses their mean.
TEST_P(Sliding, FrictionDecidesHowFarABoxSlides) {
    const SlideCase& c = GetParam();
    World w;
    ground(w)->get_component<TerrainCollider>()->friction = c.friction;
    GameObject* o = box(w, "Box", {0, 0.5f, 0});
    o->get_component<BoxCollider>()->friction = c.friction;
    o->get_component<RigidBody>()->freeze_rotation_x = true;  // no tipping over its front edge
    // The box settles on the ground first, so that contact and friction are in place when it gets
    // its speed.
    run_steps(w, 5);
    o->get_component<RigidBody>()->set_velocity({0, 0, 5});
    run_steps(w, 100);
    EXPECT_GE(o->transform().position().z, c.min_slide);
    EXPECT_LE(o->transform().position().z, c.max_slide);
}

// 5 m/s stops after v² / (2 μ g): 1.27 m at μ = 1; at μ = 0 it keeps going for the 2 s.
INSTANTIATE_TEST_SUITE_P(Surfaces, Sliding,
                         testing::Values(SlideCase{"ice", 0.0f, 9.8f, 10.1f}, SlideCase{"rubber", 1.0f, 1.1f, 1.45f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box is already falling when time stops, so a step that still ran would shift it. The
// positions are compared exactly, because no motion at all is allowed.
TEST(RigidBody, TimeScaleZeroStopsEverything) {
    World w;
    GameObject* o = box(w, "Box", {0, 10, 0});
    run_steps(w, 5);
    Vec3 before = o->transform().position();
    w.time().time_scale = 0.0f;
    run_steps(w, 50);
    EXPECT_EQ(o->transform().position(), before);
}

// The velocity is set before the first frame, when the body has not joined the simulation yet. It
// has to be kept until then: 1 m/s for one second gives x = 1.
TEST(RigidBody, VelocityWrittenBeforeItStartsIsKept) {
    World w;
    GameObject* o = box(w, "Box", {0, 5, 0});
    auto* rb = o->get_component<RigidBody>();
    rb->use_gravity = false;
    rb->set_velocity({1, 0, 0});
    run_steps(w, 50);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-3f);
}

// Each step divides the speed by 1 + 2 * 0.02 = 1.04, which leaves 10 / 1.04^50 = 1.41 after a
// second. Smooth exponential decay would give 1.35, which the tolerance of 0.02 rules out.
TEST(RigidBody, DragSlowsAsOneOverOnePlusDragTimesT) {
    World w;
    GameObject* o = box(w, "Box", {0, 5, 0});
    auto* rb = o->get_component<RigidBody>();
    rb->use_gravity = false;
    rb->drag = 2.0f;
    rb->set_velocity({10, 0, 0});
    run_steps(w, 50);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 50.0f), 0.02f);
}

// Switches one body from kinematic to dynamic and back. In the second of falling it drops about 5
// m, from 20 to 15. Once it is kinematic again, the speed it had gathered must not carry it any
// further.
TEST(RigidBody, SettingsChangedBetweenStepsTakeEffect) {
    World w;
    GameObject* o = box(w, "Box", {0, 20, 0});
    auto* rb = o->get_component<RigidBody>();
    rb->is_kinematic = true;
    run_steps(w, 10);
    EXPECT_NEAR(o->transform().position().y, 20.0f, 1e-5f);
    rb->is_kinematic = false;
    run_steps(w, 50);
    EXPECT_LT(o->transform().position().y, 16.0f);
    rb->is_kinematic = true;
    float y = o->transform().position().y;
    run_steps(w, 10);
    EXPECT_NEAR(o->transform().position().y, y, 1e-4f);
}

// A scene file sets every setting through the fields; a script writes velocity the same way.
TEST(RigidBody, LoadsFromASceneFileAndTakesFieldWrites) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("furrow_physics_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the World below reads it.
    std::ofstream(dir / "scenes" / "Yard.json") << R"({"objects": [
        {"name": "Ground", "components": [{"type": "TerrainCollider", "size": [50, 50], "columns": 3, "rows": 3,
                                           "heights": [0, 0, 0, 0, 0, 0, 0, 0, 0], "friction": 0.9}]},
        {"name": "Crate", "position": [0, 0.5, 0], "layer": 3,
         "components": [{"type": "RigidBody", "mass": 20, "drag": 0.1, "freeze_rotation_y": true},
                        {"type": "BoxCollider", "size": [1, 1, 1], "bounciness": 0.2}]},
        {"name": "Ball", "position": [5, 2, 0],
         "components": [{"type": "RigidBody", "velocity": [0, 0, 3], "use_gravity": false},
                        {"type": "SphereCollider", "radius": 0.25}]}
    ]})";
    {
        // The World lives in this inner block so that it is gone before its directory is deleted.
        World w(dir);
        w.load_scene("Yard");
        w.frame(kStep);  // the scene comes in at the end of this frame, after its physics step
        GameObject* crate = w.find("Crate");
        ASSERT_NE(crate, nullptr);
        auto* rb = crate->get_component<RigidBody>();
        EXPECT_EQ(rb->mass, 20.0f);
        EXPECT_TRUE(rb->freeze_rotation_y);
        run_steps(w, 50);
        EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
        GameObject* ball = w.find("Ball");
        // The ball has no gravity and moves at 3 m/s from the velocity in the file, for 50 steps
        // of 0.02 s, so z must be 3.
        EXPECT_NEAR(ball->transform().position().z, 3.0f * 50 * kStep, 1e-3f);
        // An empty string means that the write succeeded. The lambda answers lookups with null,
        // which does not matter for a plain vector. The new value can be read back at once,
        // without a frame.
        std::string error = write_field(*rb, "velocity", Json::array({4, 0, 0}), [](std::string_view) { return nullptr; });
        EXPECT_EQ(error, "");
        EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-5f);
        // Dumping has to give the velocity the body has now, in the same form in which the scene
        // file gave it, so index 2 is its z part.
        Json dumped = fields_to_json(*ball->get_component<RigidBody>());
        EXPECT_NEAR(dumped["velocity"][2].get<float>(), 3.0f, 1e-4f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace furrow
