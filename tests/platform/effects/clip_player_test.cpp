// Clips moving parts, in a tiny scene: a reel whose Animator spins its drum while "cutterOn"
// holds, stops and holds the pose when the state changes, goes on from there when it comes back,
// a swing settling back to rest instead (so it comes back about the same pose), nothing moving
// while disabled; a swing at a quarter period, a parameter scaling a track, the
// legacy Animation's current clip by its weight, and a clip read from a scene file.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/effects/animation.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/clip_definition.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Quat kDrumRest = quat_from_euler({0.0f, 0.0f, 90.0f});

// Degrees the part has turned about its own x axis from `rest`, in (-180, 180].
float turned_about_x(const Transform& part, const Quat& rest) {
    Quat delta = glm::inverse(rest) * part.local_rotation();
    if (delta.w < 0.0f) delta = -delta;
    return glm::degrees(2.0f * std::atan2(delta.x, delta.w));
}

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        world_.reset();  // one world at a time
        world_ = std::make_unique<World>();
    }

    // The harvester's reel in small: a drum (turned on its side) under an animated object.
    Animator& reel(const char* track = "Drum: rotation x spin 90") {
        GameObject* o = world_->create("Reel");
        world_->create("Drum", &o->transform())->transform().set_local_rotation(kDrumRest);
        auto* clip = o->add_component<ClipDefinition>();
        clip->clip = "reel_turn";
        clip->tracks = {track};
        auto* a = o->add_component<Animator>();
        a->states = {"Still", "Cutting=reel_turn"};
        a->transitions = {"Still->Cutting:cutterOn", "Cutting->Still:!cutterOn"};
        return *a;
    }
    Transform& drum(Animator& a) { return *a.transform().find("Drum"); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(kFrame);
    }

    std::unique_ptr<World> world_;
};

TEST_F(ClipPlayerTest, ASpinTurnsBySpeedTimesStateTime) {
    Animator& a = reel();
    frames(10);
    EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 0.0f, 1e-4f) << "the still state has no clip";

    a.set_bool("cutterOn", true);
    frames(60);
    ASSERT_EQ(a.state(), "Cutting");
    EXPECT_GT(a.state_time(), 0.9f);
    EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 90.0f * a.state_time(), 1e-2f);

    // The animator's speed runs the clip faster.
    a.speed = 2.0f;
    float before = a.state_time();
    frames(15);
    EXPECT_NEAR(a.state_time() - before, 0.5f, 1e-4f);
    EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 90.0f * a.state_time(), 1e-2f);
}

TEST_F(ClipPlayerTest, LeavingTheStateHoldsThePoseAndComingBackGoesOnFromIt) {
    Animator& a = reel();
    a.set_bool("cutterOn", true);
    frames(31);
    a.set_bool("cutterOn", false);
    frames(1);
    ASSERT_EQ(a.state(), "Still");
    const Quat held = drum(a).local_rotation();
    EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 45.0f, 1e-2f);

    frames(30);
    EXPECT_NEAR(turned_about_x(drum(a), held), 0.0f, 1e-4f) << "the drum stays where it stopped";

    a.set_bool("cutterOn", true);
    frames(1);
    EXPECT_NEAR(turned_about_x(drum(a), held), 0.0f, 1e-4f) << "no jump back to the first rest pose";
    frames(30);
    EXPECT_NEAR(turned_about_x(drum(a), held), 90.0f * a.state_time(), 1e-2f);
}

TEST_F(ClipPlayerTest, ASwingLeftMidWaySettlesBackAndSwingsAboutTheSameRestAgain) {
    Animator& a = reel("Drum: rotation x sine 30 2");
    for (int round = 0; round < 3; ++round) {
        a.set_bool("cutterOn", true);
        frames(11);  // a twelfth of the period in: half the amplitude up
        EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 15.0f, 0.5f) << "round " << round;
        a.set_bool("cutterOn", false);
        frames(1);
        ASSERT_EQ(a.state(), "Still");
        frames(static_cast<int>(ClipPlayer::kSettleSeconds / kFrame) + 1);
        EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 0.0f, 1e-3f) << "round " << round;
    }
    // Disabled while settling, the part stays where it is.
    a.set_bool("cutterOn", true);
    frames(11);
    a.set_bool("cutterOn", false);
    frames(3);
    a.set_enabled(false);
    float held = turned_about_x(drum(a), kDrumRest);
    EXPECT_GT(held, 5.0f);
    frames(60);
    EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), held, 1e-4f);
}

TEST_F(ClipPlayerTest, ADisabledAnimatorMovesNothing) {
    Animator& a = reel();
    a.set_enabled(false);
    a.set_bool("cutterOn", true);
    frames(30);
    EXPECT_NEAR(turned_about_x(drum(a), kDrumRest), 0.0f, 1e-4f);

    // Disabled mid-turn, the part holds its pose.
    a.set_enabled(true);
    frames(30);
    const Quat turned = drum(a).local_rotation();
    EXPECT_GT(std::abs(turned_about_x(drum(a), kDrumRest)), 10.0f);
    a.set_enabled(false);
    frames(30);
    EXPECT_EQ(drum(a).local_rotation(), turned);
}

TEST_F(ClipPlayerTest, ASwingIsAtItsAmplitudeAQuarterPeriodIn) {
    GameObject* o = world_->create("Button");
    o->transform().set_local_position({1.0f, 2.0f, 3.0f});
    auto* clip = o->add_component<ClipDefinition>();
    clip->clip = "bob";
    clip->tracks = {"position y sine 0.2 1", "scale xyz sine 0.1 1"};
    auto* a = o->add_component<Animator>();
    a->states = {"Bob=bob"};

    a->update(0.25f);
    ASSERT_FLOAT_EQ(a->state_time(), 0.25f);
    EXPECT_NEAR(o->transform().local_position().y, 2.2f, 1e-5f);
    EXPECT_NEAR(o->transform().local_position().x, 1.0f, 1e-6f);
    EXPECT_NEAR(o->transform().local_scale().x, 1.1f, 1e-5f);
    a->update(0.5f);
    EXPECT_NEAR(o->transform().local_position().y, 1.8f, 1e-5f);
    EXPECT_NEAR(o->transform().local_scale().z, 0.9f, 1e-5f);
}

TEST_F(ClipPlayerTest, AFloatParameterScalesItsTrack) {
    for (float blend : {0.5f, 1.0f}) {
        SetUp();
        GameObject* o = world_->create("Boom");
        Transform& arm = world_->create("Arm", &o->transform())->transform();
        auto* clip = o->add_component<ClipDefinition>();
        clip->clip = "boom_unfold";
        clip->tracks = {"Arm: rotation x linear 0 80 1 hold *Blend"};
        auto* a = o->add_component<Animator>();
        a->states = {"Unfold=boom_unfold"};
        a->set_float("Blend", blend);
        frames(90);
        EXPECT_NEAR(turned_about_x(arm, Quat(1.0f, 0.0f, 0.0f, 0.0f)), 80.0f * blend, 1e-3f) << "Blend " << blend;
    }
}

TEST_F(ClipPlayerTest, TheLegacyAnimationPlaysItsCurrentClipByItsWeight) {
    GameObject* o = world_->create("Lamp");
    auto* clip = o->add_component<ClipDefinition>();
    clip->clip = "Blinko";
    clip->tracks = {"position y linear 0 1 1 hold"};
    auto* a = o->add_component<Animation>();
    a->clips = {"Blinko:2", "Idle:1"};
    a->play_automatically = false;

    a->cross_fade("Blinko", 1.0f);
    a->update(0.5f);
    // Half-way through the fade: half the weight of half the move.
    EXPECT_NEAR(o->transform().local_position().y, 0.25f, 1e-5f);
    a->update(0.5f);
    EXPECT_NEAR(o->transform().local_position().y, 1.0f, 1e-5f);

    a->stop();
    a->update(0.5f);
    EXPECT_NEAR(o->transform().local_position().y, 1.0f, 1e-5f) << "a stopped clip holds the pose";
}

TEST_F(ClipPlayerTest, AClipFromASceneFileMovesItsParts) {
    world_.reset();
    world_ = std::make_unique<World>(FURROW_TEST_FIXTURES "/assets");
    world_->load_scene("ClipReel");
    world_->frame(kFrame);
    ASSERT_EQ(world_->active_scene().name(), "ClipReel");
    auto* a = world_->find("Reel")->get_component<Animator>();
    Transform& bat = *a->transform().find("Bat");
    a->set_bool("cutterOn", true);
    frames(16);
    EXPECT_NEAR(turned_about_x(drum(*a), kDrumRest), 90.0f * a->state_time(), 1e-2f);
    EXPECT_NEAR(bat.local_position().y, 0.5f + 0.2f * std::sin(2.0f * 3.14159265f * a->state_time()), 1e-4f);
}

}  // namespace
}  // namespace furrow
