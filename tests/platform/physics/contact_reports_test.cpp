// Trigger and collision reports: enter, one stay per physics step, leave; leaves when a collider
// goes away in any of the ways it can; what a Collision carries; reports for child colliders;
// errors in handlers; trigger pairs heard wherever their listener sits; layers; a scene unload.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Builds small scenes in a real World, advances them by fixed 0.02 s frames and checks which
// contact reports the physics step hands to behaviours. The probe turns callbacks into counters,
// "event:name" strings and stored collisions, which the tests read once stepping stops. The
// expected counts share one rule: the step in which a contact is found gives the enter, and later
// steps give one stay apiece, so n steps in contact mean 1 enter and n - 1 stays. Scene objects
// and components belong to the World, so the raw pointers held by fixtures and tests are good only
// while it lives and the object has not been destroyed.
constexpr float kStep = 0.02f;

// Counts the reports its object receives; keeps the collisions and who the other was.
class ContactProbe : public Behaviour {
    FURROW_TYPE(ContactProbe)

public:
    // These totals cover contacts with all other objects together; count_of() narrows a total to
    // one event and one object name. In a Yard the zone's totals come from the crate alone until a
    // test adds something else that can set the trigger off.
    int trigger_enter = 0, trigger_stay = 0, trigger_leave = 0;
    int collision_enter = 0, collision_stay = 0, collision_leave = 0;
    std::vector<std::string> others;  // "event:OtherObject"
    // Copies in order of arrival, with enter, stay and leave mixed: front() is the first enter and
    // back() the latest report. A test has to know that an enter came before it calls front().
    std::vector<Collision> collisions;
    // Called after the enter has been counted and noted, so a hook that switches a collider off,
    // and so causes a leave, finds the enter already recorded. Empty unless a test sets it.
    std::function<void(Collider&)> enter_hook;
    // Points at a counter owned by the test, which must outlive the world. Needed where the probe
    // is destroyed along with its object and its own trigger_leave can no longer be read.
    int* leave_sink = nullptr;  // counts trigger leaves beyond the probe's own life

    void on_trigger_enter(Collider& c) override {
        ++trigger_enter;
        note("trigger_enter", c);
        if (enter_hook) enter_hook(c);
    }
    void on_trigger_stay(Collider& c) override {
        ++trigger_stay;
        note("trigger_stay", c);
    }
    void on_trigger_leave(Collider& c) override {
        ++trigger_leave;
        if (leave_sink) ++*leave_sink;
        note("trigger_leave", c);
    }
    void on_collision_enter(const Collision& c) override {
        ++collision_enter;
        collisions.push_back(c);
        note("collision_enter", *c.collider);
    }
    // Counted and stored but not noted in `others`, so count_of("collision_stay:...") gives 0;
    // tests read collision_stay instead.
    void on_collision_stay(const Collision& c) override {
        ++collision_stay;
        collisions.push_back(c);
    }
    void on_collision_leave(const Collision& c) override {
        ++collision_leave;
        collisions.push_back(c);
        note("collision_leave", *c.collider);
    }

    // Compares the whole "event:name" string, so "trigger_enter:Tool" does not match an object
    // called "Tool2". Two colliders on one object share its name and are counted together.
    int count_of(const std::string& what) const {
        int n = 0;
        for (const std::string& o : others) n += o == what;
        return n;
    }

private:
    // Stores the name as text at the time of the report, so the entry stays readable after the
    // other object is destroyed.
    void note(const char* what, Collider& c) { others.push_back(std::string(what) + ":" + c.game_object().name()); }
};

// One frame per physics step at time scale 1, which lets the tests equate steps with reports. At
// time scale 0 the same frames run no step at all.
void run_steps(World& w, int steps) {
    for (int i = 0; i < steps; ++i) w.frame(kStep);
}

// A trigger volume on the ground and a crate resting inside it, both with probes.
struct Yard {
    World w;
    GameObject* ground = nullptr;
    GameObject* zone = nullptr;
    GameObject* crate = nullptr;
    ContactProbe* zone_probe = nullptr;
    ContactProbe* crate_probe = nullptr;

    // The zone box is 2 high and centred at y = 1, so it spans y 0 to 2 and x and z -2 to 2. The
    // unit crate starts at y = 0.5, already resting on the ground and wholly inside, so the enter
    // comes in the first step without any fall. The zone has no rigid body, which makes it a
    // static trigger.
    Yard() {
        ground = w.create("Ground");
        ground->add_component<TerrainCollider>();
        zone = w.create("Zone");
        zone->transform().set_position({0, 1, 0});
        auto* volume = zone->add_component<BoxCollider>();
        volume->size = {4, 2, 4};
        volume->is_trigger = true;
        zone_probe = zone->add_component<ContactProbe>();
        crate = w.create("Crate");
        crate->transform().set_position({0, 0.5f, 0});
        crate->add_component<RigidBody>();
        crate->add_component<BoxCollider>();
        crate_probe = crate->add_component<ContactProbe>();
    }
};

TEST(TriggerReports, OneStayPerPhysicsStepWhileInside) {
    Yard y;
    run_steps(y.w, 1);
    EXPECT_EQ(y.zone_probe->trigger_enter, 1);
    EXPECT_EQ(y.crate_probe->trigger_enter, 1);
    // The step that reports the enter gives no stay as well; stays begin with the second step.
    EXPECT_EQ(y.zone_probe->trigger_stay, 0);
    run_steps(y.w, 300);  // well past the crate falling asleep
    // Shows that the stays below include steps with a sleeping body. If the crate were still
    // awake, the count of 300 would not prove that.
    EXPECT_TRUE(y.crate->get_component<RigidBody>()->is_sleeping());
    EXPECT_EQ(y.zone_probe->trigger_stay, 300);
    EXPECT_EQ(y.crate_probe->trigger_stay, 300);
    // Stays follow physics steps and not frames: this single frame adds three, taking 300 to 303.
    y.w.frame(3 * kStep);  // a long frame: three physics steps
    EXPECT_EQ(y.zone_probe->trigger_stay, 303);
    EXPECT_EQ(y.zone_probe->count_of("trigger_stay:Crate"), 303);
    EXPECT_EQ(y.crate_probe->count_of("trigger_stay:Zone"), 303);
    EXPECT_EQ(y.zone_probe->trigger_leave, 0);
}

TEST(TriggerReports, NoStaysAtTimeScaleZero) {
    Yard y;
    run_steps(y.w, 10);
    // Ten steps give 1 enter and 9 stays. The value is saved so that the checks compare against it
    // and not against a fixed number.
    int stays = y.zone_probe->trigger_stay;
    y.w.time().time_scale = 0.0f;
    run_steps(y.w, 100);
    EXPECT_EQ(y.zone_probe->trigger_stay, stays);
    y.w.time().time_scale = 1.0f;
    // The contact outlives the pause: the next step adds one stay, and trigger_enter remains 1
    // because nothing begins anew.
    run_steps(y.w, 1);
    EXPECT_EQ(y.zone_probe->trigger_stay, stays + 1);
    EXPECT_EQ(y.zone_probe->trigger_enter, 1);
}

TEST(TriggerReports, EnterAndLeaveAsABodyPassesThrough) {
    Yard y;
    GameObject* ball = y.w.create("Ball");
    // At radius 0.25 the ball's underside is at y = 1.35, clear of the crate's top at 1, so it
    // crosses the zone without being deflected. Gravity is off to keep it at that height.
    ball->transform().set_position({-6, 1.6f, 0});  // above the crate
    auto* rb = ball->add_component<RigidBody>();
    rb->use_gravity = false;
    rb->set_velocity({10, 0, 0});
    ball->add_component<SphereCollider>()->radius = 0.25f;
    // 150 steps at 0.2 m carry the ball 30 m, far past the zone's other side at x = 2. It touches
    // the zone while its centre is between x = -2.25 and 2.25, and 4.5 / 0.2 is about 22 steps.
    run_steps(y.w, 150);
    EXPECT_EQ(y.zone_probe->count_of("trigger_enter:Ball"), 1);
    EXPECT_EQ(y.zone_probe->count_of("trigger_leave:Ball"), 1);
    // Inside for 4.5 m of the way at 0.2 m per step.
    EXPECT_NEAR(y.zone_probe->count_of("trigger_stay:Ball"), 22, 2);
}

// Every way a collider can go while inside produces exactly one leave on each side.
struct GoneCase {
    const char* name;
    // Must have the collider gone by the time it returns, because the test checks the leaves
    // straight afterwards without stepping. A removal that is put off has to run its own frame.
    std::function<void(Yard&)> remove;
};

class LeaveWhenGone : public testing::TestWithParam<GoneCase> {};

// The leave is expected from the removal itself, before another step runs; the five steps after it
// then show that it is not repeated and that no stay follows. The crate's side is counted through
// leave_sink, since some cases destroy the crate and its probe. The zone's probe is read directly,
// so no case may destroy the zone.
TEST_P(LeaveWhenGone, ReportsOneLeave) {
    Yard y;
    int crate_leaves = 0;
    y.crate_probe->leave_sink = &crate_leaves;
    run_steps(y.w, 5);
    ASSERT_EQ(y.zone_probe->trigger_enter, 1);
    GetParam().remove(y);
    EXPECT_EQ(y.zone_probe->count_of("trigger_leave:Crate"), 1);
    EXPECT_EQ(crate_leaves, 1);
    // Read after the removal, so a stay from a frame run inside `remove` is already part of it.
    int stays = y.zone_probe->trigger_stay;
    run_steps(y.w, 5);
    EXPECT_EQ(y.zone_probe->trigger_leave, 1);
    EXPECT_EQ(y.zone_probe->trigger_stay, stays);
    EXPECT_EQ(crate_leaves, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveWhenGone,
    testing::Values(GoneCase{"trigger_switched_off", [](Yard& y) { y.zone->get_component<BoxCollider>()->set_enabled(false); }},
                    GoneCase{"inner_collider_switched_off",
                             [](Yard& y) { y.crate->get_component<BoxCollider>()->set_enabled(false); }},
                    GoneCase{"inner_object_deactivated", [](Yard& y) { y.crate->set_active(false); }},
                    GoneCase{"inner_object_destroyed_now", [](Yard& y) { y.w.destroy_now(y.crate); }},
                    GoneCase{"inner_object_destroyed_at_frame_end",
                             [](Yard& y) {
                                 // destroy() only marks the crate; it goes at the end of the
                                 // frame, so the frame below is what brings the leave.
                                 y.w.destroy(y.crate);
                                 y.w.frame(kStep);
                             }},
                    GoneCase{"inner_collider_destroyed", [](Yard& y) { y.w.destroy_now(y.crate->get_component<BoxCollider>()); }},
                    GoneCase{"trigger_parent_deactivated",
                             [](Yard& y) {
                                 // The zone's own active flag is left alone. It becomes inactive
                                 // through its new parent, and that has to end the contact just as
                                 // switching it off directly does.
                                 GameObject* holder = y.w.create("Holder");
                                 y.zone->transform().set_parent(&holder->transform());
                                 holder->set_active(false);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching off ends the contact for good, so the same overlap counts as new once the volume is
// back: the enters go to 2. The single leave is from the switch-off, as the crate is still inside
// at the end.
TEST(TriggerReports, ColliderSwitchedBackOnEntersAgain) {
    Yard y;
    run_steps(y.w, 3);
    auto* volume = y.zone->get_component<BoxCollider>();
    volume->set_enabled(false);
    run_steps(y.w, 3);
    volume->set_enabled(true);
    run_steps(y.w, 3);
    EXPECT_EQ(y.zone_probe->trigger_enter, 2);
    EXPECT_EQ(y.zone_probe->trigger_leave, 1);
}

TEST(TriggerReports, ATriggerThatSwitchesItselfOffOnEnterFiresOnce) {
    Yard y;
    // Switches the collider off while its own enter is being delivered. The reports for that
    // contact must still reach both sides in order, and the pair must not come back in the nine
    // steps that follow.
    y.zone_probe->enter_hook = [&](Collider&) { y.zone->get_component<BoxCollider>()->set_enabled(false); };
    run_steps(y.w, 10);
    EXPECT_EQ(y.zone_probe->trigger_enter, 1);
    EXPECT_EQ(y.zone_probe->trigger_leave, 1);
    EXPECT_EQ(y.crate_probe->trigger_enter, 1);  // the crate still heard the enter, then the leave
    EXPECT_EQ(y.crate_probe->trigger_leave, 1);
    EXPECT_EQ(y.zone_probe->trigger_stay, 0);
}

// Contacts are tracked per pair of colliders, not per pair of objects. Both unit boxes lie inside
// the zone, so 4 steps give each pair 1 enter and 3 stays: 2 enters and 6 stays under the one name
// "Tool".
TEST(TriggerReports, TwoCollidersOfOneObjectCountTwice) {
    Yard y;
    GameObject* tool = y.w.create("Tool");
    tool->transform().set_position({0, 0.5f, 1});
    // Kinematic so that the tool stays where it is put, yet has a body: without one, a static
    // trigger would not report it.
    tool->add_component<RigidBody>()->is_kinematic = true;
    tool->add_component<BoxCollider>()->center = {0.5f, 0, 0};
    tool->add_component<BoxCollider>()->center = {-0.5f, 0, 0};
    run_steps(y.w, 4);
    EXPECT_EQ(y.zone_probe->count_of("trigger_enter:Tool"), 2);
    EXPECT_EQ(y.zone_probe->count_of("trigger_stay:Tool"), 6);
}

// Neither the post, which stands inside the zone, nor the ground, which meets the zone's bottom at
// y = 0, has a rigid body. A trigger pair needs a body on at least one side to be reported.
TEST(TriggerReports, StaticTriggerIgnoresStaticColliders) {
    Yard y;
    GameObject* post = y.w.create("Post");
    post->transform().set_position({1, 1, 1});
    post->add_component<BoxCollider>();
    run_steps(y.w, 5);
    EXPECT_EQ(y.zone_probe->count_of("trigger_enter:Post"), 0);
    EXPECT_EQ(y.zone_probe->count_of("trigger_enter:Ground"), 0);
}

TEST(TriggerReports, KinematicTriggerMeetsStaticColliders) {
    World w;
    GameObject* post = w.create("Post");
    post->add_component<BoxCollider>();
    GameObject* sensor = w.create("Sensor");
    sensor->transform().set_position({0, 3, 0});
    // The body is what lets this trigger meet a post that has none. Being kinematic, it hangs at y
    // = 3 until the test moves it.
    sensor->add_component<RigidBody>()->is_kinematic = true;
    sensor->add_component<SphereCollider>()->is_trigger = true;
    auto* probe = sensor->add_component<ContactProbe>();
    run_steps(w, 2);
    EXPECT_EQ(probe->trigger_enter, 0);
    // The post is a unit box at the origin with its top at y = 0.5. Lowering the sensor's centre
    // to 0.8 makes the sphere reach into it, while at y = 3 it was well clear.
    sensor->transform().set_position({0, 0.8f, 0});
    run_steps(w, 2);
    EXPECT_EQ(probe->count_of("trigger_enter:Post"), 1);
}

// The trigger sits on a child and the probe on the tractor that owns the body, so this also checks
// that a child trigger reports to the body's object.
TEST(TriggerReports, TriggerOnAMovingBodyMeetsStaticColliders) {
    World w;
    GameObject* ground = w.create("Ground");
    ground->add_component<TerrainCollider>();
    GameObject* tool = w.create("Tool");
    tool->set_tag("tool");
    tool->transform().set_position({0, 0.5f, 4});
    tool->add_component<CapsuleCollider>()->direction = 0;
    GameObject* tractor = w.create("Tractor");
    tractor->transform().set_position({0, 0.5f, 0});
    auto* rb = tractor->add_component<RigidBody>();
    tractor->add_component<BoxCollider>();
    auto* probe = tractor->add_component<ContactProbe>();
    GameObject* hitch = w.create("Hitch", &tractor->transform());
    // In the world this puts the trigger's centre at y = 0.7. With a height of 0.6 its bottom is
    // at 0.4, above the ground, and it spans z 1 to 2, ahead of the tractor and short of the tool
    // at z = 4.
    hitch->transform().set_local_position({0, 0.2f, 1.5f});
    auto* zone = hitch->add_component<BoxCollider>();
    zone->is_trigger = true;
    zone->size = {2, 0.6f, 1};
    run_steps(w, 5);
    EXPECT_EQ(probe->count_of("trigger_enter:Tool"), 0);
    EXPECT_EQ(probe->count_of("trigger_enter:Ground"), 0);  // its bottom clears the ground
    for (int i = 0; i < 60; ++i) {
        // Set again before every frame so that friction can't slow the tractor; the vertical speed
        // is passed through to leave gravity and ground contact alone. 60 steps at 0.04 m move it
        // 2.4 m, bringing the trigger's far edge from z = 2 to 4.4, past the tool's centre.
        rb->set_velocity({0, rb->velocity().y, 2});
        w.frame(kStep);
    }
    EXPECT_EQ(probe->count_of("trigger_enter:Tool"), 1);
    EXPECT_EQ(probe->count_of("trigger_enter:Tractor"), 0);  // never its own body
}

TEST(TriggerReports, ErrorInOneHandlerIsLoggedAndTheOthersStillRun) {
    // The log is shared by the whole program: clearing it makes the later search see only this
    // test's lines, and echo is switched back on at the end for the tests that follow.
    log_set_echo(false);
    log_clear();
    struct Careless : Behaviour {
        // Supplies the middle part of the "Zone.Careless.on_trigger_enter" text looked for below.
        const char* type_name() const override { return "Careless"; }
        Ref<GameObject> target;  // never set
        void on_trigger_enter(Collider&) override { target->set_active(false); }
    };
    Yard y;
    y.zone->add_component<Careless>();
    // Added after Careless, while the Yard's own probe was added before it. Receivers on both
    // sides of the failing one are thus checked, as well as the crate at the other end of the
    // contact.
    auto* second = y.zone->add_component<ContactProbe>();
    run_steps(y.w, 2);
    EXPECT_TRUE(log_contains("Zone.Careless.on_trigger_enter"));
    EXPECT_EQ(second->trigger_enter, 1);
    EXPECT_EQ(y.zone_probe->trigger_enter, 1);
    EXPECT_EQ(y.crate_probe->trigger_enter, 1);
    // The failed handler doesn't end the contact either: the second step still delivers a stay.
    EXPECT_EQ(second->trigger_stay, 1);
    log_set_echo(true);
}

// The behaviours an object's reports go to follow its components while a contact lasts: one
// added hears from the next step, one destroyed hears no more, and a behaviour that takes only
// some of the reports leaves the others to those that take them.
TEST(TriggerReports, ReceiversFollowTheComponentsMidContact) {
    struct EnterOnly : Behaviour {
        const char* type_name() const override { return "EnterOnly"; }
        int enters = 0;
        void on_trigger_enter(Collider&) override { ++enters; }
    };
    Yard y;
    auto* enter_only = y.zone->add_component<EnterOnly>();
    run_steps(y.w, 2);
    // The zone and crate probes have been hearing this contact for two steps, so it is already
    // under way. The newcomer gets stays only, and its trigger_enter remains 0.
    auto* late = y.zone->add_component<ContactProbe>();
    run_steps(y.w, 2);
    EXPECT_EQ(late->trigger_stay, 2);
    EXPECT_EQ(late->trigger_enter, 0);
    // Only the behaviour goes; the zone's collider and the contact remain. y.zone_probe must not
    // be used from here on.
    y.w.destroy_now(y.zone_probe);
    run_steps(y.w, 2);
    EXPECT_EQ(late->trigger_stay, 4);
    // Six steps in all, one enter and five stays: neither adding nor destroying a receiver on the
    // zone restarts the contact for the crate.
    EXPECT_EQ(y.crate_probe->trigger_stay, 5);
    EXPECT_EQ(enter_only->enters, 1);
}

// A kinematic cart on the ground with a trigger (a box) on a child that overlaps the ground and
// a post. Bullet works out a trigger pair's contacts only while someone may hear them: wherever
// the listener sits, it hears the whole contact, and one that takes only the leave hears it when
// the cart drives off, not while the others' defaults have been found to do nothing.
struct Sensing {
    World w;
    GameObject* ground = nullptr;
    GameObject* post = nullptr;
    GameObject* cart = nullptr;
    GameObject* sensor = nullptr;

    // No listener is added here, so each test decides who hears the pair from its first step. The
    // trigger is on a child without a body of its own, which keeps the collider's object and the
    // body's object apart as two places to listen.
    Sensing() {
        ground = w.create("Ground");
        ground->add_component<TerrainCollider>();
        post = w.create("Post");
        post->transform().set_position({1.5f, 0.5f, 0});
        post->add_component<BoxCollider>();
        cart = w.create("Cart");
        cart->transform().set_position({0, 0.5f, 0});
        // Gives the trigger a body, without which it would ignore the static ground and post. As a
        // kinematic one it stays put, sunk into the ground, until a test moves it.
        cart->add_component<RigidBody>()->is_kinematic = true;
        sensor = w.create("Sensor", &cart->transform());
        auto* box = sensor->add_component<BoxCollider>();
        box->size = {2, 2, 2};
        box->is_trigger = true;
    }
};

struct LeaveOnly : Behaviour {
    const char* type_name() const override { return "LeaveOnly"; }
    std::vector<std::string> leaves;
    void on_trigger_leave(Collider& c) override { leaves.push_back(c.game_object().name()); }
};

struct HeardCase {
    const char* name;
    // A pointer to member, because the Sensing it is applied to is built later, inside the test.
    GameObject* Sensing::*listener;
    const char* other;  // who the listener hears about
};

class HeardTriggerPair : public testing::TestWithParam<HeardCase> {};

// With a single listener in the scene, the whole contact depends on that one being noticed. Ten
// steps give 1 enter and 9 stays; lifting the cart to y = 20 ends both overlaps. Counts are taken
// per name, since the sensor and the cart hear about both the ground and the post.
TEST_P(HeardTriggerPair, IsHeardFromEnterToLeave) {
    const HeardCase& c = GetParam();
    Sensing s;
    GameObject& listener = *(s.*c.listener);
    auto* probe = listener.add_component<ContactProbe>();
    run_steps(s.w, 10);
    EXPECT_EQ(probe->count_of(std::string("trigger_enter:") + c.other), 1);
    EXPECT_EQ(probe->count_of(std::string("trigger_stay:") + c.other), 9);
    EXPECT_EQ(probe->trigger_leave, 0);
    s.cart->transform().set_position({0, 20, 0});
    run_steps(s.w, 2);
    EXPECT_EQ(probe->count_of(std::string("trigger_leave:") + c.other), 1);
}

// The listener overrides neither enter nor stay, so for ten steps it shows no sign of listening.
// The pair must be followed all the same, or there would be no contact to end when the cart is
// lifted.
TEST_P(HeardTriggerPair, ALeaveOnlyListenerHearsTheLeaveWhenItComes) {
    const HeardCase& c = GetParam();
    Sensing s;
    auto* listener = (s.*c.listener)->add_component<LeaveOnly>();
    run_steps(s.w, 10);
    EXPECT_TRUE(listener->leaves.empty());
    s.cart->transform().set_position({0, 20, 0});
    run_steps(s.w, 2);
    EXPECT_EQ(std::count(listener->leaves.begin(), listener->leaves.end(), c.other), 1);
}

INSTANTIATE_TEST_SUITE_P(Listeners, HeardTriggerPair,
                         testing::Values(HeardCase{"on_the_ground", &Sensing::ground, "Sensor"},
                                         HeardCase{"on_the_post", &Sensing::post, "Sensor"},
                                         HeardCase{"on_the_trigger", &Sensing::sensor, "Ground"},
                                         HeardCase{"on_the_trigger_body", &Sensing::cart, "Post"}),
                         [](const auto& info) { return std::string(info.param.name); });

// While nobody hears a trigger pair its contact is not followed, so a listener added meanwhile
// hears it begin at the next step.
TEST(TriggerReports, ListenerAddedToAPairNobodyHeardHearsItEnter) {
    // Five steps pass with no listener anywhere in the scene. The three after it is added give 1
    // enter and 2 stays, unlike a listener that joins a contact others already hear, which gets no
    // enter.
    Sensing s;
    run_steps(s.w, 5);
    auto* late = s.ground->add_component<ContactProbe>();
    run_steps(s.w, 3);
    EXPECT_EQ(late->count_of("trigger_enter:Sensor"), 1);
    EXPECT_EQ(late->count_of("trigger_stay:Sensor"), 2);
}

// Disabling a behaviour does not take it off the list of receivers: three steps still give 1 enter
// and 2 stays.
TEST(TriggerReports, DisabledBehavioursStillHearThem) {
    Yard y;
    y.zone_probe->set_enabled(false);
    run_steps(y.w, 3);
    EXPECT_EQ(y.zone_probe->trigger_enter, 1);
    EXPECT_EQ(y.zone_probe->trigger_stay, 2);
}

TEST(TriggerReports, SceneUnloadTakesContactsWithoutLeaves) {
    // Declared outside the block so that it can be read after the world, and the behaviour that
    // writes to it, are gone.
    int leaves = 0;
    {
        Yard y;
        // Starts the contact, so that there is one to lose when the world goes; without these
        // steps the count would be 0 whatever unloading did.
        run_steps(y.w, 3);
        y.zone_probe->enter_hook = nullptr;
        struct LeaveCounter : Behaviour {
            const char* type_name() const override { return "LeaveCounter"; }
            int* leaves = nullptr;
            void on_trigger_leave(Collider&) override { ++*leaves; }
        };
        y.zone->add_component<LeaveCounter>()->leaves = &leaves;
    }  // the world goes, and its scene with it
    EXPECT_EQ(leaves, 0);
}

// The same scene built twice gives the same reports in the same order and the same poses.
TEST(ContactReports, SameSceneSameRun) {
    struct Outcome {
        std::vector<std::string> heard;
        std::vector<Vec3> poses;
    };
    // Builds a world of its own and copies out strings and positions before that world ends, so
    // nothing in the result points into it. The first world is gone before the second is built.
    auto run = [] {
        Outcome out;
        Yard y;
        std::vector<GameObject*> pile;
        for (int i = 0; i < 30; ++i) {
            GameObject* o = y.w.create("Box" + std::to_string(i));
            // Positions and angles come from the index alone, so both runs start alike. Box 7, for
            // instance, starts at x = 0, y = 9.7, z = 0.2. The heights stagger the landings, and
            // the small sideways shifts and tilts make the boxes tumble into one another.
            o->transform().set_position({0.3f * static_cast<float>(i % 5) - 0.6f, 2.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3)});
            o->transform().set_euler_angles({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0});
            o->add_component<RigidBody>();
            o->add_component<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
            o->add_component<ContactProbe>();
            pile.push_back(o);
        }
        run_steps(y.w, 200);
        out.heard = y.zone_probe->others;
        for (GameObject* o : pile) {
            // Compared later with exact equality and no tolerance, so even a rounding difference
            // between the runs counts as a failure.
            out.poses.push_back(o->transform().position());
            for (const std::string& e : o->get_component<ContactProbe>()->others) out.heard.push_back(o->name() + " " + e);
        }
        return out;
    };
    Outcome first = run();
    Outcome second = run();
    // Guards against two empty, and therefore equal, results.
    EXPECT_GT(first.heard.size(), 100u);
    EXPECT_EQ(first.heard, second.heard);
    EXPECT_EQ(first.poses, second.poses);
}

// ---- collisions ----------------------------------------------------------------------------------

TEST(CollisionReports, FallingBoxEntersStaysAndLeaves) {
    World w;
    GameObject* ground = w.create("Ground");
    ground->add_component<TerrainCollider>();
    auto* ground_probe = ground->add_component<ContactProbe>();
    GameObject* crate = w.create("Crate");
    crate->transform().set_position({2, 3, 1});
    crate->add_component<RigidBody>()->mass = 5.0f;
    crate->add_component<BoxCollider>();
    auto* probe = crate->add_component<ContactProbe>();

    // Stops in the very step that reports the hit, so the 20 steps run later give exactly 20
    // stays. The limit ends the loop if the hit never comes; the fall itself takes about 0.7 s, or
    // 36 steps.
    for (int i = 0; i < 200 && probe->collision_enter == 0; ++i) w.frame(kStep);
    ASSERT_EQ(probe->collision_enter, 1);
    ASSERT_EQ(ground_probe->collision_enter, 1);
    // Refers into the probe's vector, which may move its elements when later stays are added. It
    // is therefore read in full before any more steps run.
    const Collision& hit = probe->collisions.front();
    EXPECT_EQ(hit.collider, ground->get_component<TerrainCollider>());
    EXPECT_EQ(hit.game_object, ground);
    EXPECT_EQ(hit.rigid_body, nullptr);
    EXPECT_EQ(hit.this_collider, crate->get_component<BoxCollider>());
    // Fallen 2.5 m: about 7 m/s, the ground's velocity minus the crate's is upward.
    EXPECT_NEAR(hit.relative_velocity.y, 7.0f, 0.3f);
    // The normal points from the other collider toward the receiver: up for the crate, down for
    // the ground. The relative velocity is likewise the other's minus the receiver's, so both
    // change sign between the two reports.
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& c : hit.contacts) {
        EXPECT_NEAR(c.point.y, 0.0f, 0.1f);  // the crate sinks in a little on impact
        EXPECT_NEAR(c.point.x, 2.0f, 0.51f);
        EXPECT_NEAR(c.point.z, 1.0f, 0.51f);
        EXPECT_EQ(c.other_collider, ground->get_component<TerrainCollider>());
    }
    const Collision& seen_by_ground = ground_probe->collisions.front();
    EXPECT_EQ(seen_by_ground.game_object, crate);
    EXPECT_EQ(seen_by_ground.rigid_body, crate->get_component<RigidBody>());
    EXPECT_NEAR(seen_by_ground.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seen_by_ground.relative_velocity.y, -7.0f, 0.3f);

    run_steps(w, 20);
    EXPECT_EQ(probe->collision_stay, 20);
    EXPECT_EQ(ground_probe->collision_stay, 20);
    EXPECT_EQ(probe->collision_leave, 0);
    // Moved without a velocity, so the contact is broken by position alone. The next step reports
    // the leave, and with nothing touching any more that report carries no contact points.
    crate->transform().set_position({2, 10, 1});  // lifted away
    run_steps(w, 1);
    EXPECT_EQ(probe->count_of("collision_leave:Ground"), 1);
    EXPECT_EQ(ground_probe->count_of("collision_leave:Crate"), 1);
    EXPECT_TRUE(probe->collisions.back().contacts.empty());
}

TEST(CollisionReports, TwoBodiesReportToEachOther) {
    World w;
    GameObject* a = w.create("A");
    GameObject* b = w.create("B");
    a->transform().set_position({-2, 0, 0});
    b->transform().set_position({2, 0, 0});
    for (GameObject* o : {a, b}) {
        auto* rb = o->add_component<RigidBody>();
        rb->use_gravity = false;
        rb->set_velocity({o == a ? 3.0f : -3.0f, 0, 0});
        // Full bounciness on both spheres sends them apart again, which the reversed velocity and
        // the single leave at the end rely on.
        o->add_component<SphereCollider>()->bounciness = 1.0f;
        o->add_component<ContactProbe>();
    }
    run_steps(w, 60);
    auto* pa = a->get_component<ContactProbe>();
    auto* pb = b->get_component<ContactProbe>();
    ASSERT_EQ(pa->count_of("collision_enter:B"), 1);
    ASSERT_EQ(pb->count_of("collision_enter:A"), 1);
    // The speed from before the bounce: B's -3 minus A's 3 is -6. Velocities read after the bounce
    // would give the opposite sign.
    EXPECT_NEAR(pa->collisions.front().relative_velocity.x, -6.0f, 1e-3f);
    EXPECT_NEAR(pa->collisions.front().normal.x, -1.0f, 1e-3f);  // from B toward A
    EXPECT_NEAR(pb->collisions.front().normal.x, 1.0f, 1e-3f);
    EXPECT_LT(a->get_component<RigidBody>()->velocity().x, 0.0f);  // they bounced apart
    EXPECT_EQ(pa->collision_leave, 1);
}

// The cart has the body and no collider, the bed a collider and no body. Both hear the same
// contacts, while the other side is told of the bed, the object that holds the collider.
TEST(CollisionReports, ChildColliderReportsToTheBodysObjectToo) {
    Yard y;
    GameObject* cart = y.w.create("Cart");
    cart->transform().set_position({4, 0.75f, 0});
    auto* rb = cart->add_component<RigidBody>();
    auto* cart_probe = cart->add_component<ContactProbe>();
    GameObject* bed = y.w.create("Bed", &cart->transform());
    bed->add_component<BoxCollider>()->size = {1, 0.5f, 1};
    auto* bed_probe = bed->add_component<ContactProbe>();
    run_steps(y.w, 30);
    EXPECT_EQ(cart_probe->count_of("collision_enter:Ground"), 1);
    EXPECT_EQ(bed_probe->count_of("collision_enter:Ground"), 1);
    ASSERT_FALSE(cart_probe->collisions.empty());
    // Tells the body's object which of its child colliders was touched.
    EXPECT_EQ(cart_probe->collisions.front().this_collider, bed->get_component<BoxCollider>());
    // The bed's near side is at x = 3.5 and the zone's edge at 2. At 0.16 m per step, less what
    // friction takes, 20 steps are enough to cover the 1.5 m between them.
    rb->set_velocity({-8, 0, 0});
    run_steps(y.w, 20);
    EXPECT_EQ(cart_probe->count_of("trigger_enter:Zone"), 1);
    EXPECT_EQ(bed_probe->count_of("trigger_enter:Zone"), 1);
    EXPECT_EQ(y.zone_probe->count_of("trigger_enter:Bed"), 1);  // the zone sees the child collider
}

TEST(CollisionReports, LayerMatrixLetsLayersPassThrough) {
    World w;
    auto* physics = physics_world();
    ASSERT_NE(physics, nullptr);
    GameObject* ground = w.create("Ground");
    ground->set_layer(10);
    ground->add_component<TerrainCollider>();
    GameObject* ghost = w.create("Ghost");
    ghost->set_layer(9);
    ghost->transform().set_position({0, 2, 0});
    ghost->add_component<RigidBody>();
    ghost->add_component<BoxCollider>();
    auto* probe = ghost->add_component<ContactProbe>();
    GameObject* solid = w.create("Solid");
    solid->transform().set_position({3, 2, 0});
    solid->add_component<RigidBody>();
    solid->add_component<BoxCollider>();
    // Set after the colliders exist and before the first step, so it must apply to objects already
    // in the world. The pair has no order: it is set as 9, 10 and read back as 10, 9.
    physics->ignore_layer_collision(9, 10);
    EXPECT_TRUE(physics->layer_collision_ignored(10, 9));
    EXPECT_FALSE(physics->layer_collision_ignored(0, 10));
    run_steps(w, 100);
    // Two seconds of free fall is nearly 20 m, so the ghost is far below -5 by now. The solid box
    // on layer 0 lands as usual, which shows that the ground is there and only the one pair is
    // ignored.
    EXPECT_LT(ghost->transform().position().y, -5.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(probe->collision_enter, 0);
    // Collide again: a body below the ground stays below, one above lands.
    physics->ignore_layer_collision(9, 10, false);
    ghost->transform().set_position({0, 2, 0});
    run_steps(w, 100);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.01f);
    // No enter was counted while the layers were ignored, so this one belongs to the second drop.
    EXPECT_EQ(probe->count_of("collision_enter:Ground"), 1);
}

// The layer is taken from the object that holds the collider, not from the body's object. Were the
// cart's layer 0 used for both boxes, the skid would hold the cart up at y = 0.5; with the skid's
// own layer it sinks until the upper box lands, at y = -0.5.
TEST(CollisionReports, LayerOfAChildColliderCounts) {
    World w;
    auto* physics = physics_world();
    GameObject* ground = w.create("Ground");
    ground->set_layer(4);
    ground->add_component<TerrainCollider>();
    GameObject* cart = w.create("Cart");
    cart->transform().set_position({0, 3, 0});
    cart->add_component<RigidBody>();
    cart->add_component<BoxCollider>()->center = {0, 1, 0};  // upper box, layer 0
    GameObject* skid = w.create("Skid", &cart->transform());
    skid->set_layer(5);
    skid->add_component<BoxCollider>();  // lower box, passes through the ground
    physics->ignore_layer_collision(4, 5);
    run_steps(w, 150);
    // Resting on the upper box: its bottom (0.5 above the cart's origin) on the ground.
    EXPECT_NEAR(cart->transform().position().y, -0.5f, 0.02f);
}

}  // namespace
}  // namespace furrow
