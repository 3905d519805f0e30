// Ray casts: the first collider along the ray, the layer mask, the length, triggers, rays that
// start inside a collider, compound bodies, height fields, casting past one's own body, and
// static colliders moved or edited between steps.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/json_fields.hpp"
#include "platform/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Builds small scenes in a World, advances them with frame() and compares what raycast() reports
// with distances worked out by hand. Row and Yard are scenes built in their constructors, and the
// case tables feed parameterised tests that share one body per topic. Row checks which collider a
// ray may hit. Yard and EditCase let a static collider settle for three frames, move or edit it,
// run one more frame and cast again, so a stale copy in the physics world would show up as a wrong
// hit.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Two crates on the x axis at x = 5 (layer 8) and x = 10 (layer 0), and a trigger at x = 2.
struct Row {
    World w;
    GameObject* near_crate;
    GameObject* far_crate;
    GameObject* gate;

    // The unit crates put their near faces at 4.5 and 9.5. The gate is 0.5 thick, so its face is
    // at 2 - 0.25 = 1.75, ahead of both crates, and a ray that may hit triggers stops there first.
    Row() {
        near_crate = crate("Near", 5.0f, 8);
        far_crate = crate("Far", 10.0f, 0);
        gate = w.create("Gate");
        gate->transform().set_position({2, 0, 0});
        auto* c = gate->add_component<BoxCollider>();
        c->is_trigger = true;
        c->size = {0.5f, 3, 3};
        w.frame(0.02f);
    }

    GameObject* crate(const char* name, float x, int layer) {
        GameObject* o = w.create(name);
        o->set_layer(layer);
        o->transform().set_position({x, 0, 0});
        o->add_component<BoxCollider>();
        return o;
    }
};

// One ray from the origin along +x through Row. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct RayCase {
    const char* name;
    std::uint32_t mask;
    float max_distance;
    QueryTriggers triggers;
    const char* expected;  // object hit, or "" for none
    float distance;
};

class Raycast : public testing::TestWithParam<RayCase> {};

// The direction has length 3 on purpose: distances are still expected in world units, so "Near" is
// at 4.5 and not at 1.5. The origin is at x = 0, which is why hit.point.x must equal the distance
// as well.
TEST_P(Raycast, FindsTheFirstColliderItMayHit) {
    const RayCase& c = GetParam();
    Row row;
    RaycastHit hit;
    bool found = raycast({0, 0, 0}, {3, 0, 0}, c.max_distance, c.mask, hit, c.triggers);
    // The tests that follow read hit.collider, so a case that expects a miss has to leave before
    // them.
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->game_object().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The crates and the gate have no RigidBody on them or above them, so a hit on a static
    // collider reports a null body.
    EXPECT_EQ(hit.rigid_body, nullptr);
}

// The lengths 4.4 and 4.6 bracket the near face at 4.5. Mask bit n stands for layer n: ~(1u << 8)
// drops the near crate on layer 8 and leaves the far one on layer 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycast,
    testing::Values(RayCase{"nearest", kAllLayers, kInfinity, QueryTriggers::ignore, "Near", 4.5f},
                    RayCase{"trigger_by_default", kAllLayers, kInfinity, QueryTriggers::use_global, "Gate", 1.75f},
                    RayCase{"trigger_asked_for", kAllLayers, 100.0f, QueryTriggers::collide, "Gate", 1.75f},
                    RayCase{"masked_out_near", ~(1u << 8), kInfinity, QueryTriggers::ignore, "Far", 9.5f},
                    RayCase{"only_layer_8", 1u << 8, kInfinity, QueryTriggers::collide, "Near", 4.5f},
                    RayCase{"too_short", kAllLayers, 4.4f, QueryTriggers::ignore, "", 0.0f},
                    RayCase{"just_long_enough", kAllLayers, 4.6f, QueryTriggers::ignore, "Near", 4.5f},
                    RayCase{"no_layer", 0u, kInfinity, QueryTriggers::collide, "", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastWorld, GlobalSettingDecidesForTriggers) {
    Row row;
    physics_world()->set_queries_hit_triggers(false);
    RaycastHit hit;
    // No trigger mode is passed, so the world's setting decides. With it off the ray goes through
    // the gate at 1.75 and reaches the near crate.
    ASSERT_TRUE(raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, hit));
    EXPECT_EQ(hit.collider->game_object().name(), "Near");
}

TEST(RaycastWorld, StartingInsideAColliderDoesNotHitIt) {
    Row row;
    RaycastHit hit;
    // The ray starts at the centre of the near crate. Its inner side must not count as a hit, so
    // the next collider along +x is the answer.
    ASSERT_TRUE(raycast({5, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, hit, QueryTriggers::ignore));
    EXPECT_EQ(hit.collider->game_object().name(), "Far");
}

TEST(RaycastWorld, MissesWhenNothingIsThere) {
    Row row;
    RaycastHit hit;
    EXPECT_FALSE(raycast({0, 0, 0}, {0, 1, 0}, kInfinity, kAllLayers, hit));
    // A direction of zero length cannot be normalised. It has to come back as a miss, not as a hit
    // with a meaningless distance.
    EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 0}, kInfinity, kAllLayers, hit));
}

TEST(RaycastWorld, SeesCollidersAddedSinceTheLastStep) {
    World w;
    GameObject* wall = w.create("Wall");
    wall->transform().set_position({0, 0, 6});
    wall->add_component<BoxCollider>();
    RaycastHit hit;
    // There is no frame() before this cast, so the query itself has to take in the new collider.
    // The wall's near face is at 6 - 0.5 = 5.5.
    ASSERT_TRUE(raycast({0, 0, 0}, kForward, 10.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

// The tail sits at z = 8 - 3 = 5 and its sphere starts at 4.5, in front of the cart's own box at
// 7.5. A hit on it names the child's collider but the parent's body.
TEST(RaycastWorld, HitsAChildColliderOfABodyOnItsOwnLayer) {
    World w;
    GameObject* cart = w.create("Cart");
    cart->transform().set_position({0, 0, 8});
    auto* rb = cart->add_component<RigidBody>();
    rb->is_kinematic = true;
    cart->add_component<BoxCollider>();
    GameObject* tail = w.create("Tail", &cart->transform());
    tail->set_layer(6);
    tail->transform().set_local_position({0, 0, -3});
    tail->add_component<SphereCollider>();
    w.frame(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(raycast({0, 0, 0}, kForward, kInfinity, kAllLayers, hit));
    EXPECT_EQ(hit.collider, tail->get_component<SphereCollider>());
    EXPECT_EQ(hit.rigid_body, rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The mask is tested against the layer of the collider's own object. Leaving out layer 6 drops
    // the tail, while the cart's box, part of the same body, can still be hit.
    ASSERT_TRUE(raycast({0, 0, 0}, kForward, kInfinity, ~(1u << 6), hit));
    EXPECT_EQ(hit.collider, cart->get_component<BoxCollider>());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// The last argument names a body whose colliders the ray skips. The car's top is at y = 1.5, so
// the first cast from y = 3 stops there, and the second goes on to the ground at y = 0, a distance
// of 3.
TEST(RaycastWorld, CanPassThroughOnesOwnBody) {
    World w;
    GameObject* ground = w.create("Ground");
    ground->add_component<TerrainCollider>();
    GameObject* car = w.create("Car");
    car->transform().set_position({0, 1, 0});
    auto* rb = car->add_component<RigidBody>();
    rb->is_kinematic = true;
    car->add_component<BoxCollider>()->size = {2, 1, 4};
    w.frame(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(physics_world()->raycast({0, 3, 0}, {0, -1, 0}, kInfinity, kAllLayers, hit, QueryTriggers::ignore, nullptr));
    EXPECT_EQ(hit.rigid_body, rb);
    ASSERT_TRUE(physics_world()->raycast({0, 3, 0}, {0, -1, 0}, kInfinity, kAllLayers, hit, QueryTriggers::ignore, rb));
    EXPECT_EQ(hit.collider->game_object().name(), "Ground");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// The three columns span the width of 10 around the centre, at x = -5, 0 and 5, with heights 0, 1
// and 2 above the object's y of 1. Between columns the height is interpolated: at x = 1 it is 1 +
// 6 / 5 = 2.2.
TEST(RaycastWorld, FollowsTheHeightsOfTheGround) {
    World w;
    GameObject* ground = w.create("Ground");
    ground->transform().set_position({0, 1, 0});
    auto* t = ground->add_component<TerrainCollider>();
    t->size = {10, 10};
    t->columns = 3;
    t->rows = 2;
    // Heights are stored row by row, with the column changing fastest: three values for the first
    // row, then three for the second.
    t->heights = {0, 1, 2, 0, 1, 2};  // a slope rising toward +x
    w.frame(0.02f);
    for (float x : {-4.0f, -2.5f, 0.0f, 1.0f, 4.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(raycast({x, 20, 0}, {0, -1, 0}, kInfinity, kAllLayers, hit)) << x;
        EXPECT_NEAR(hit.point.y, 1.0f + (x + 5.0f) / 5.0f, 1e-3f) << x;
        EXPECT_EQ(hit.collider, t);
    }
    RaycastHit hit;
    EXPECT_FALSE(raycast({6, 20, 0}, {0, -1, 0}, kInfinity, kAllLayers, hit));  // off its edge
}

TEST(RaycastWorld, GroundWithTheWrongNumberOfHeightsIsAnErrorAndNoGround) {
    // The error below is expected, so it is kept off the console, and the log is emptied first so
    // that an older message cannot satisfy log_contains.
    log_set_echo(false);
    log_clear();
    World w;
    GameObject* ground = w.create("Ground");
    auto* t = ground->add_component<TerrainCollider>();
    t->columns = 3;
    t->rows = 3;
    t->heights = {0, 1, 2};
    w.frame(0.02f);
    RaycastHit hit;
    // Checks up to the second log_set_echo call use EXPECT, not ASSERT, since an early return here
    // would leave the echo switched off.
    EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, kInfinity, kAllLayers, hit));
    EXPECT_TRUE(log_contains("TerrainCollider on 'Ground': 3 heights for a grid of 3 x 3"));
    log_set_echo(true);
    // Nine values fit the 3 x 3 grid, so the next frame builds the ground after all. An earlier
    // failure must not be remembered.
    t->heights.assign(9, 0.5f);
    w.frame(0.02f);
    ASSERT_TRUE(raycast({0, 5, 0}, {0, -1, 0}, kInfinity, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

// A static post (a unit box) under Base under Root, left in place for a few steps (so the world
// takes it as settled) and then sent to z = 20 by one route of moving it.
struct Yard {
    World w;
    Transform* root;
    Transform* base;
    Transform* post;
    Transform* far;

    Yard() {
        root = &w.create("Root")->transform();
        base = &w.create("Base", root)->transform();
        post = &w.create("Post", base)->transform();
        far = &w.create("Far")->transform();
        far->set_position({0, 0, 20});
        post->game_object().add_component<BoxCollider>();
        for (int i = 0; i < 3; ++i) w.frame(0.02f);
    }
};

// One way of getting the post to z = 20, given as a plain function so that the table can hold it.
// The routes differ in which transform is written and through which call.
struct MoveCase {
    const char* name;
    void (*move)(Yard&);
    bool still_at_start;  // the post still covers where it stood
};

class MovedStaticCollider : public testing::TestWithParam<MoveCase> {};

// The first ray looks down at z = 20 and must find the post's top at 0.5. The second looks down at
// the origin, where a copy left behind would be hit.
TEST_P(MovedStaticCollider, IsFoundWhereItIsNow) {
    Yard yard;
    GetParam().move(yard);
    yard.w.frame(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(raycast({0, 10, 20}, -kUp, kInfinity, kAllLayers, hit));
    EXPECT_EQ(&hit.collider->transform(), yard.post);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_EQ(raycast({0, 10, 0}, -kUp, kInfinity, kAllLayers, hit), GetParam().still_at_start);
}

void own_position(Yard& y) { y.post->set_position({0, 0, 20}); }
void own_local_position(Yard& y) { y.post->set_local_position({0, 0, 20}); }
void parent(Yard& y) { y.base->set_position({0, 0, 20}); }
void grandparent(Yard& y) { y.root->translate({0, 0, 20}); }
// Half a turn around z = 10 carries Base from z = 0 to z = 20, and the post with it.
void turned_about_a_point(Yard& y) { y.base->rotate_around({0, 0, 10}, kUp, 180.0f); }
// A unit box stretched 41 times reaches from z = -20.5 to 20.5, so it covers both z = 20 and the
// origin. That is why the stretched cases expect a hit at the start too.
void stretched(Yard& y) { y.post->set_local_scale({1, 1, 41}); }
void parent_stretched(Yard& y) { y.root->set_local_scale({1, 1, 41}); }
// With false the post keeps its local pose of zero, so it lands on Far at z = 20 instead of
// staying where it was.
void reparented(Yard& y) { y.post->set_parent(y.far, false); }

void field_write(Yard& y) {
    Json j = {{"position", {0.0f, 0.0f, 20.0f}}};
    JsonFieldReader reader(j, nullptr, nullptr);
    y.post->fields(reader);
}

// The two moves add up, 10 + 10 = 20. Reading the position in between must not make the second
// move, which is made on the parent, go unnoticed.
void twice_with_a_look_between(Yard& y) {
    y.post->set_position({0, 0, 10});
    (void)y.post->position();
    y.base->set_position({0, 0, 10});
}

const MoveCase kMoves[] = {
    {"own_position", own_position, false},
    {"own_local_position", own_local_position, false},
    {"parent", parent, false},
    {"grandparent", grandparent, false},
    {"turned_about_a_point", turned_about_a_point, false},
    {"stretched", stretched, true},
    {"parent_stretched", parent_stretched, true},
    {"reparented", reparented, false},
    {"field_write", field_write, false},
    {"twice_with_a_look_between", twice_with_a_look_between, false},
};

INSTANTIATE_TEST_SUITE_P(Routes, MovedStaticCollider, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A static collider at the origin whose geometry is edited after a few steps: the next step
// builds it anew, whichever setting of its kind changed.
struct EditCase {
    const char* name;
    Collider* (*make)(GameObject&);
    void (*edit)(Collider&);
    Vec3 from, direction;
    float distance;  // to the edited collider along the ray, or -1 for none
};

Collider* unit_box(GameObject& o) { return o.add_component<BoxCollider>(); }
Collider* ball(GameObject& o) { return o.add_component<SphereCollider>(); }
Collider* upright_capsule(GameObject& o) { return o.add_component<CapsuleCollider>(); }
Collider* ground(GameObject& o) {
    auto* t = o.add_component<TerrainCollider>();
    t->size = {20, 20};
    return t;
}

void box_size(Collider& c) { static_cast<BoxCollider&>(c).size = {1, 1, 6}; }
void box_center(Collider& c) { static_cast<BoxCollider&>(c).center = {0, 0, 2}; }
void sphere_radius(Collider& c) { static_cast<SphereCollider&>(c).radius = 2; }
void sphere_center(Collider& c) { static_cast<SphereCollider&>(c).center = {0, 0, 3}; }
void capsule_radius(Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1; }
void capsule_height(Collider& c) { static_cast<CapsuleCollider&>(c).height = 6; }
void capsule_direction(Collider& c) { static_cast<CapsuleCollider&>(c).direction = 2; }
void ground_size(Collider& c) { static_cast<TerrainCollider&>(c).size = {4, 4}; }
void ground_center(Collider& c) { static_cast<TerrainCollider&>(c).center = {0, 2, 0}; }

// The six heights fit three columns only while rows stays at 2. The middle column then forms a
// ridge of height 4 at x = 0, which a ray from y = 10 meets after 6.
void ground_grid(Collider& c) {
    auto& t = static_cast<TerrainCollider&>(c);
    t.columns = 3;
    t.heights = {0, 4, 0, 0, 4, 0};
}

const EditCase kEdits[] = {
    {"box_size", unit_box, box_size, {0, 0, -10}, kForward, 7.0f},
    {"box_center", unit_box, box_center, {0, 0, -10}, kForward, 11.5f},
    {"sphere_radius", ball, sphere_radius, {0, 0, -10}, kForward, 8.0f},
    {"sphere_center", ball, sphere_center, {0, 0, -10}, kForward, 12.5f},
    {"capsule_radius", upright_capsule, capsule_radius, {0, 0, -10}, kForward, 9.0f},
    {"capsule_height", upright_capsule, capsule_height, {0, 10, 0}, -kUp, 7.0f},
    {"capsule_direction", upright_capsule, capsule_direction, {0, 0, -10}, kForward, 9.0f},
    {"ground_size", ground, ground_size, {5, 10, 0}, -kUp, -1.0f},
    {"ground_center", ground, ground_center, {0, 10, 0}, -kUp, 8.0f},
    {"ground_grid", ground, ground_grid, {0, 10, 0}, -kUp, 6.0f},
};

class EditedCollider : public testing::TestWithParam<EditCase> {};

TEST_P(EditedCollider, IsBuiltAnewAtTheNextStep) {
    const EditCase& c = GetParam();
    World w;
    GameObject* o = w.create("Edited");
    Collider* collider = c.make(*o);
    // Several frames pass before the edit, so the collider is already in the physics world and the
    // change has to be noticed there rather than picked up when it is first built.
    for (int i = 0; i < 3; ++i) w.frame(0.02f);
    c.edit(*collider);
    w.frame(0.02f);
    RaycastHit hit;
    bool found = raycast(c.from, c.direction, kInfinity, kAllLayers, hit);
    if (c.distance < 0.0f) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Settings, EditedCollider, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
