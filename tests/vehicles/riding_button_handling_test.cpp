// Getting in and out of a machine: the 0 / 1 / 2 s timeline both ways, the machine frozen while
// the farmer is on foot, the farmer back at the seat anchor, and the hand-over's edge cases.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "helpers/scene_fixture.hpp"
#include "platform/audio.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/log.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"
#include "vehicles/riding_button_handling.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// Stands in for the machine's driving behaviours: while enabled it drives the body forward.
class DriveProbe : public Behaviour {
    FURROW_TYPE(DriveProbe)

public:
    int steps = 0;
    void on_physics_step() override {
        ++steps;
        RigidBody* body = game_object().get_component<RigidBody>();
        body->set_velocity({0.0f, body->velocity().y, 3.0f});
    }
};

// Stands in for the vehicle package's follow camera beside a Camera.
class FollowProbe : public Behaviour {
    FURROW_TYPE(FollowProbe)
};

// What the hand-over switches, read from the scene.
struct HandOver {
    bool body_simulated, controls_on, smoke, riding_point, get_in, get_out, driver, riding;
    bool farmer, seated, farmer_camera, machine_camera, cut_away, follow_camera, slider, riding_objects, on_foot_objects;
    friend bool operator==(const HandOver&, const HandOver&) = default;
};

void PrintTo(const HandOver& s, std::ostream* os) {
    *os << "{body_simulated " << s.body_simulated << ", controls_on " << s.controls_on << ", smoke " << s.smoke
        << ", riding_point " << s.riding_point << ", get_in " << s.get_in << ", get_out " << s.get_out << ", driver "
        << s.driver << ", riding " << s.riding << ", farmer " << s.farmer << ", seated " << s.seated
        << ", farmer_camera " << s.farmer_camera << ", machine_camera " << s.machine_camera << ", cut_away "
        << s.cut_away << ", follow_camera " << s.follow_camera << ", slider " << s.slider << ", riding_objects "
        << s.riding_objects << ", on_foot_objects " << s.on_foot_objects << "}";
}

struct Checkpoint {
    float after;  // seconds since the press
    HandOver expected;
};

// The fixture yard: a frozen tractor, its riding point, the farmer on foot and the HUD.
class Riding : public ::testing::Test, public SceneFixture {
protected:
    Riding() : SceneFixture(FURROW_TEST_FIXTURES "/vehicles", kStep) {
        log_set_echo(false);
        TypeRegistry::instance().add<DriveProbe>();
        TypeRegistry::instance().add<FollowProbe>();
        load("RidingYard");
        farmer_ = &object("Farmer");
        farmer_camera_ = &object("Farmer/FarmerCamera");
    }

    /// The farmer moves about the hierarchy, so he is held rather than found by path.
    GameObject& farmer() { return *farmer_; }
    RidingButtonHandling& riding() { return component<RidingButtonHandling>("Tractor/Riding"); }
    RigidBody& tractor_body() { return component<RigidBody>("Tractor"); }
    DriveProbe& drive() { return component<DriveProbe>("Tractor"); }

    void get_in() { ASSERT_EQ(ui_click(object("Canvas/GetIn")), ""); }
    void get_out() { ASSERT_EQ(ui_click(object("Canvas/GetOut")), ""); }
    /// Gets in and waits until the hand-over is complete.
    void ride() {
        riding().MachineEnabvlingComponent(&object("Canvas/GetIn"));
        seconds(2.0f);
    }

    HandOver state() {
        GameObject& tractor = object("Tractor");
        GameObject& farmer = this->farmer();
        return {
            !tractor_body().is_kinematic,
            drive().enabled() && tractor.get_component<AudioSource>()->enabled(),
            object("Tractor/smoke").get_component<ParticleSystem>()->emission_enabled,
            shown("RidingPoint"),
            shown("Canvas/GetIn"),
            shown("Canvas/GetOut"),
            shown("Tractor/DriverPerson"),
            object("Tractor/DriverPerson").get_component<Animator>()->get_bool("riding"),
            farmer.active_self(),
            farmer.transform().parent() == &object("Tractor/FarmerChild").transform(),
            farmer_camera_->active_self(),
            shown("Tractor/MachineCamera"),
            shown("CutAway"),
            object("Tractor/MachineCamera").get_component<FollowProbe>()->enabled(),
            shown("Canvas/SliderBar"),
            shown("Canvas/Controls"),
            shown("Canvas/Joystick") && shown("Canvas/WalkHint"),
        };
    }

    /// The state at each checkpoint after a press made just now.
    void expect_timeline(const std::vector<Checkpoint>& checkpoints) {
        float at = 0.0f;
        for (const Checkpoint& c : checkpoints) {
            frames(static_cast<int>(std::lround((c.after - at) / kStep)));
            at = c.after;
            EXPECT_EQ(state(), c.expected) << "at " << c.after << " s";
        }
    }

    Ref<GameObject> farmer_, farmer_camera_;
};

// ---- the timeline ------------------------------------------------------------------------------

//                               body  ctrl smoke point in   out  drv  ride farm seat fcam mcam cut  fol  bar  ride foot
constexpr HandOver kOnFoot     = {0,   0,   0,    1,    0,   0,   0,   0,   1,   0,   1,   0,   0,   0,   0,   0,   1};
constexpr HandOver kGettingIn0 = {1,   0,   1,    0,    0,   0,   1,   1,   0,   1,   0,   1,   1,   0,   1,   0,   1};
constexpr HandOver kGettingIn1 = {1,   1,   1,    0,    0,   1,   1,   1,   0,   1,   0,   1,   1,   0,   1,   1,   0};
constexpr HandOver kRiding     = {1,   1,   1,    0,    0,   1,   1,   1,   0,   1,   0,   1,   0,   1,   1,   1,   0};
constexpr HandOver kGettingOut0 = {0,  0,   0,    1,    1,   0,   1,   0,   0,   0,   0,   1,   1,   0,   0,   0,   1};
constexpr HandOver kGettingOut1 = {0,  0,   0,    1,    1,   0,   0,   0,   1,   0,   1,   0,   1,   0,   0,   0,   1};
constexpr HandOver kOffAgain   = {0,   0,   0,    1,    1,   0,   0,   0,   1,   0,   1,   0,   0,   0,   0,   0,   1};

TEST_F(Riding, GettingInFollowsTheTimeline) {
    ASSERT_EQ(state(), kOnFoot);
    object("Canvas/GetIn").set_active(true);  // as standing in the riding point does
    get_in();
    expect_timeline({{0.0f, kGettingIn0}, {0.98f, kGettingIn0}, {1.0f, kGettingIn1}, {1.98f, kGettingIn1},
                     {2.0f, kRiding}, {5.0f, kRiding}});
}

TEST_F(Riding, GettingOutFollowsTheTimeline) {
    ride();
    ASSERT_EQ(state(), kRiding);
    get_out();
    expect_timeline({{0.0f, kGettingOut0}, {0.98f, kGettingOut0}, {1.0f, kGettingOut1}, {1.98f, kGettingOut1},
                     {2.0f, kOffAgain}, {5.0f, kOffAgain}});
}

TEST_F(Riding, DelayedStepsWaitWhileTheGameIsPaused) {
    object("Canvas/GetIn").set_active(true);
    get_in();
    w.time().time_scale = 0.0f;
    frames(200);
    EXPECT_EQ(state(), kGettingIn0);
    w.time().time_scale = 1.0f;
    seconds(1.0f);
    EXPECT_EQ(state(), kGettingIn1);
}

// ---- the machine frozen on foot ----------------------------------------------------------------

TEST_F(Riding, TheMachineIsFrozenWhileTheFarmerIsOnFoot) {
    // Lifted off the ground, it hangs there: kinematic, and its drive never runs.
    object("Tractor").transform().set_position({0.0f, 3.0f, 0.0f});
    seconds(2.0f);
    EXPECT_EQ(drive().steps, 0);
    EXPECT_NEAR(object("Tractor").transform().position().y, 3.0f, 1e-5f);

    ride();
    EXPECT_GT(drive().steps, 0);
    EXPECT_LT(object("Tractor").transform().position().y, 1.1f);  // it fell onto the ground
    seconds(1.0f);
    Vec3 parked = object("Tractor").transform().position();
    EXPECT_GT(parked.z, 4.5f);  // driven forward at 3 m/s for about 2 s

    get_out();
    int steps = drive().steps;
    seconds(3.0f);
    EXPECT_EQ(drive().steps, steps);
    Vec3 now = object("Tractor").transform().position();
    EXPECT_NEAR(now.z, parked.z, 1e-4f);
    EXPECT_NEAR(now.x, parked.x, 1e-4f);
    // Its body, collider and looks stay: only the controls went off.
    GameObject& tractor = object("Tractor");
    EXPECT_TRUE(tractor.get_component<RigidBody>()->in_physics_world());
    EXPECT_TRUE(tractor.get_component<BoxCollider>()->in_physics_world());
    EXPECT_TRUE(tractor.get_component<MeshRenderer>()->enabled());
}

TEST_F(Riding, TheFarmerReappearsAtTheSeatAnchorWhereTheMachineNowStands) {
    ride();
    seconds(2.0f);  // driven some metres away from the riding point
    Transform& seat = object("Tractor/FarmerChild").transform();
    get_out();
    Vec3 seat_at_exit = seat.position();
    Quat seat_turn = seat.rotation();
    ASSERT_GT(seat_at_exit.z, 5.0f);
    seconds(0.98f);
    EXPECT_FALSE(farmer().active_self());
    frames(1);
    GameObject& farmer = this->farmer();
    ASSERT_TRUE(farmer.active_in_hierarchy());
    EXPECT_EQ(farmer.transform().parent(), nullptr);
    EXPECT_NEAR(glm::length(farmer.transform().position() - seat_at_exit), 0.0f, 1e-4f);
    EXPECT_LT(quat_angle(farmer.transform().rotation(), seat_turn), 0.01f);
    // He stands beside the machine on his own feet and can walk off.
    seconds(1.0f);
    Vec3 standing = farmer.transform().position();
    EXPECT_NEAR(standing.x, seat_at_exit.x, 0.05f);
    EXPECT_NEAR(standing.z, seat_at_exit.z, 0.05f);
    EXPECT_NEAR(standing.y, 0.0f, 0.05f);
    EXPECT_GT(glm::length(standing - object("RidingPoint").transform().position()), 4.0f);
}

// ---- edge cases --------------------------------------------------------------------------------

TEST_F(Riding, GettingInWithoutAPressedButtonDoesAllTheRest) {
    GameObject& other = object("Canvas/HelpButton");
    struct Case {
        const char* name;
        GameObject* pressed;
    };
    for (const Case& c : {Case{"no button", nullptr}, Case{"another object", &other}}) {
        SCOPED_TRACE(c.name);
        riding().MachineEnabvlingComponent(c.pressed);
        EXPECT_EQ(state(), kGettingIn0);
        EXPECT_EQ(other.active_self(), c.pressed == nullptr);
        seconds(2.0f);
        EXPECT_EQ(state(), kRiding);
        riding().MachineDisabvlingComponent();
        seconds(2.0f);
        EXPECT_EQ(state(), kOffAgain);
        other.set_active(true);
    }
}

TEST_F(Riding, ListsOfAnyLengthsAreSwitched) {
    struct Case {
        const char* name;
        std::vector<const char*> showable, hideable;
    };
    const Case cases[] = {
        {"both empty", {}, {}},
        {"more to show", {"Canvas/Controls", "Canvas/GetOut"}, {"Canvas/Joystick"}},
        {"more to hide", {"Canvas/Controls"}, {"Canvas/Joystick", "Canvas/WalkHint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        riding().ShowableObject.clear();
        riding().HideableObject.clear();
        for (const char* p : c.showable) riding().ShowableObject.emplace_back(&object(p));
        for (const char* p : c.hideable) riding().HideableObject.emplace_back(&object(p));
        std::vector<bool> on_foot;
        for (const char* p : {"Canvas/Controls", "Canvas/GetOut", "Canvas/Joystick", "Canvas/WalkHint"})
            on_foot.push_back(object(p).active_self());

        ride();
        for (const char* p : c.showable) EXPECT_TRUE(object(p).active_self()) << p;
        for (const char* p : c.hideable) EXPECT_FALSE(object(p).active_self()) << p;
        // The rest of the hand-over does not depend on the lists.
        HandOver s = state();
        EXPECT_TRUE(s.body_simulated && s.controls_on && s.smoke && s.machine_camera && s.follow_camera);
        EXPECT_FALSE(s.farmer || s.cut_away || s.riding_point);

        riding().MachineDisabvlingComponent();
        seconds(2.0f);
        for (const char* p : c.showable) EXPECT_FALSE(object(p).active_self()) << p;
        for (const char* p : c.hideable) EXPECT_TRUE(object(p).active_self()) << p;
        s = state();
        EXPECT_FALSE(s.body_simulated || s.controls_on || s.smoke || s.machine_camera || s.follow_camera);
        EXPECT_TRUE(s.farmer && s.farmer_camera && s.riding_point);
        // Put back what this case changed for the next one.
        int k = 0;
        for (const char* p : {"Canvas/Controls", "Canvas/GetOut", "Canvas/Joystick", "Canvas/WalkHint"})
            object(p).set_active(on_foot[static_cast<std::size_t>(k++)]);
    }
}

TEST_F(Riding, WithoutExhaustOrSeatTheHandOverStillCompletes) {
    object("Tractor/smoke").set_active(false);
    object("Tractor/FarmerChild").set_active(false);
    Vec3 stood = farmer().transform().position();
    ride();
    EXPECT_TRUE(log_contains("no exhaust on an active object named 'smoke'"));
    EXPECT_TRUE(log_contains("no active object named 'FarmerChild'"));
    HandOver s = state();
    EXPECT_TRUE(s.body_simulated && s.controls_on && s.machine_camera && s.follow_camera && s.driver);
    EXPECT_FALSE(s.farmer || s.riding_point || s.get_in);
    riding().MachineDisabvlingComponent();
    seconds(1.0f);
    // He waited hidden where he stood and comes back there.
    EXPECT_TRUE(farmer().active_in_hierarchy());
    EXPECT_NEAR(glm::length(farmer().transform().position() - stood), 0.0f, 1e-3f);
}

// A second hand-over within a second of the first replaces the first's pending steps, so the
// farmer never walks about while he drives and the machine never wakes up while he walks.
TEST_F(Riding, ASecondHandOverReplacesThePendingSteps) {
    ride();
    riding().MachineDisabvlingComponent();
    seconds(0.5f);
    riding().MachineEnabvlingComponent(nullptr);
    seconds(0.6f);  // past the get-out's 1 s
    EXPECT_FALSE(farmer().active_self());
    EXPECT_TRUE(shown("Tractor/MachineCamera"));
    EXPECT_TRUE(shown("Tractor/DriverPerson"));
    seconds(1.5f);
    EXPECT_EQ(state(), kRiding);

    riding().MachineDisabvlingComponent();
    seconds(2.0f);
    riding().MachineEnabvlingComponent(nullptr);
    seconds(0.5f);
    riding().MachineDisabvlingComponent();
    seconds(0.6f);  // past the get-in's 1 s
    EXPECT_FALSE(drive().enabled());
    EXPECT_FALSE(shown("Canvas/Controls"));
    seconds(1.5f);  // past the get-in's 2 s
    EXPECT_FALSE(object("Tractor/MachineCamera").get_component<FollowProbe>()->enabled());
    EXPECT_EQ(state(), kOffAgain);
}

}  // namespace
}  // namespace furrow
