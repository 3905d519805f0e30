// Animation controllers in a tiny scene: parameters by name and kind, the state table's
// transitions on bools, triggers and numbers, speed, the enabled flag, and parameters as fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/component_fields.hpp"
#include "platform/effects/animator.hpp"
#include "platform/effects/animation.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Checks the Animator as a state machine written in lines of text: states pair a name with a clip,
// and transitions name two states and the parameters that allow the change. Tests usually set
// parameters, run a frame and compare the state, because transitions are taken as frames run, one
// at a time; play() jumps at once. Parameters can also be read and written like component fields,
// which is how scene files give them start values. The last test writes its own scene files and
// loads them into a separate world to check that.
constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    // Run again for each table case as well, so every case starts in the first state with no
    // parameters set.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        world_.reset();
        world_ = std::make_unique<World>();
    }

    // A farmer's controller: walk on a bool, carry on a bool and a blend value, drop on a trigger.
    Animator& farmer() {
        GameObject* o = world_->create("Farmer");
        auto* a = o->add_component<Animator>();
        // Each entry is a state name and the clip it shows. The controller starts in the first one
        // listed, here Idle.
        a->states = {"Idle=idle", "Walk=walk_cycle", "Carry=carry"};
        // A bare name wants a true bool or a set trigger, ! wants a false bool, & joins conditions
        // that must all hold, and * leaves from any state.
        a->transitions = {"Idle->Walk:walking", "Walk->Idle:!walking", "*->Carry:carrying&Blend>0.5",
                          "Carry->Idle:drop"};
        return *a;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(kFrame);
    }

    std::unique_ptr<World> world_;
};

TEST_F(AnimatorTest, ParametersKeepTheirKind) {
    Animator& a = farmer();
    a.set_bool("riding", true);
    a.set_float("Walk", 0.75f);
    a.set_integer("Step", 3);
    EXPECT_TRUE(a.get_bool("riding"));
    EXPECT_FLOAT_EQ(a.get_float("Walk"), 0.75f);
    EXPECT_EQ(a.get_integer("Step"), 3);
    // Never set: the defaults.
    EXPECT_FALSE(a.get_bool("cutterOn"));
    EXPECT_FLOAT_EQ(a.get_float("Blend"), 0.0f);
    // Asking for a parameter that was never set returns the default without creating it.
    EXPECT_FALSE(a.has_parameter("cutterOn"));
    // Another kind under a taken name is refused and leaves the value alone.
    a.set_float("riding", 2.0f);
    EXPECT_TRUE(a.get_bool("riding"));
    // Reading under the wrong kind gives that kind's default; the stored true is not turned into
    // 1.
    EXPECT_FLOAT_EQ(a.get_float("riding"), 0.0f);
    EXPECT_TRUE(log_contains("parameter 'riding' is a bool, not a float"));
}

TEST_F(AnimatorTest, TheStateTableFollowsTheParameters) {
    using Step = std::function<void(Animator&)>;
    struct Case {
        const char* what;
        std::vector<Step> frames;  // one action before each frame
        const char* state;
        const char* clip;
    };
    // For a case that needs a frame to pass but no change to the parameters.
    const Step none = [](Animator&) {};
    const Case cases[] = {
        {"starts in the first state", {none}, "Idle", "idle"},
        {"a bool true goes", {[](Animator& a) { a.set_bool("walking", true); }}, "Walk", "walk_cycle"},
        {"false comes back",
         {[](Animator& a) { a.set_bool("walking", true); }, [](Animator& a) { a.set_bool("walking", false); }},
         "Idle", "idle"},
        {"one transition a frame",
         {[](Animator& a) {
             // Both Idle->Walk and *->Carry could go in this frame. Only one is taken, and it is
             // the one listed first.
             a.set_bool("walking", true);
             a.set_bool("carrying", true);
             a.set_float("Blend", 1.5f);
         }},
         "Walk", "walk_cycle"},
        {"any state, all conditions",
         {[](Animator& a) {
             a.set_bool("carrying", true);
             a.set_float("Blend", 1.5f);
         }},
         "Carry", "carry"},
        {"a number below the bound stays",
         {[](Animator& a) {
             // carrying is true, but 0.3 is not above 0.5; one failed condition is enough to block
             // the transition.
             a.set_bool("carrying", true);
             a.set_float("Blend", 0.3f);
         }},
         "Idle", "idle"},
        {"a trigger goes once",
         {[](Animator& a) {
              // The first frame only brings the controller into Carry, the state in which drop has
              // an effect.
              a.set_bool("carrying", true);
              a.set_float("Blend", 1.5f);
          },
          [](Animator& a) {
              // Cleared together with setting the trigger, so *->Carry, which stands earlier in
              // the list, no longer applies and Carry->Idle can be taken.
              a.set_bool("carrying", false);
              a.set_trigger("drop");
          }},
         "Idle", "idle"},
        {"a disabled controller stays",
         {[](Animator& a) {
             a.set_enabled(false);
             a.set_bool("walking", true);
         }},
         "Idle", "idle"},
        {"play jumps", {[](Animator& a) { a.play("Carry"); }}, "Carry", "carry"},
    };
    for (const Case& c : cases) {
        SetUp();
        Animator& a = farmer();
        for (const Step& s : c.frames) {
            // The action comes before its frame, so the frame already sees the new parameters.
            s(a);
            frames(1);
        }
        EXPECT_EQ(a.state(), c.state) << c.what;
        EXPECT_EQ(a.current_clip(), c.clip) << c.what;
    }
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesIt) {
    Animator& a = farmer();
    a.set_trigger("drop");
    frames(5);  // in Idle no transition reads it
    // A trigger that is set but not yet used reads as true.
    EXPECT_TRUE(a.get_bool("drop"));
    a.play("Carry");
    // Carry->Idle now finds the waiting trigger, and taking the transition clears it.
    frames(1);
    EXPECT_EQ(a.state(), "Idle");
    EXPECT_FALSE(a.get_bool("drop"));
    a.set_trigger("drop");
    // Withdraws the trigger before a frame can use it, so the controller stays in Carry this time.
    a.reset_trigger("drop");
    a.play("Carry");
    frames(1);
    EXPECT_EQ(a.state(), "Carry");
}

TEST_F(AnimatorTest, SpeedScalesStateTimeAndEnablingResumes) {
    Animator& a = farmer();
    a.speed = 0.5f;
    frames(60);
    // 60 frames are 1 s, which counts as 0.5 s at speed 0.5.
    EXPECT_NEAR(a.state_time(), 0.5f, 1e-4f);
    a.speed = 0.0f;
    a.set_bool("walking", true);
    frames(1);
    EXPECT_EQ(a.state(), "Walk") << "a stopped controller still changes state";
    // Entering Walk starts the state time from 0, and at speed 0 it stays there.
    EXPECT_FLOAT_EQ(a.state_time(), 0.0f);
    a.speed = 1.0f;
    a.set_enabled(false);
    frames(30);
    EXPECT_FLOAT_EQ(a.state_time(), 0.0f);
    a.set_enabled(true);
    frames(30);
    // Only the 30 frames after enabling count; the 30 disabled ones added nothing, and the
    // controller is still in Walk.
    EXPECT_NEAR(a.state_time(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersAreFieldsUnderTheirNames) {
    Animator& a = farmer();
    // write_field needs a way to look up objects by name. The values here are plain numbers, bools
    // and text, so it never has to find one.
    auto resolve = [](std::string_view) -> GameObject* { return nullptr; };
    ASSERT_EQ(write_field(a, "parameters", Json{"Walk:float", "riding:bool", "Jump:trigger", "speed:float"}, resolve), "");
    EXPECT_EQ(write_field(a, "Walk", 0.4f, resolve), "");
    EXPECT_EQ(write_field(a, "riding", true, resolve), "");
    EXPECT_FLOAT_EQ(a.get_float("Walk"), 0.4f);
    EXPECT_TRUE(a.get_bool("riding"));
    a.set_float("Walk", 0.9f);
    a.set_integer("Step", 2);  // declared by setting it
    Json j = fields_to_json(a);
    EXPECT_FLOAT_EQ(j["Walk"].get<float>(), 0.9f);
    EXPECT_EQ(j["Step"], 2);
    // A trigger is written out like a bool, false while it is not set.
    EXPECT_EQ(j["Jump"], false);
    EXPECT_FLOAT_EQ(j["speed"].get<float>(), 1.0f) << "a parameter named like a field does not hide it";
    // A parameter declared by setting it joins the end of the list with its kind, after those
    // declared by the field.
    EXPECT_EQ(j["parameters"], (Json{"Walk:float", "riding:bool", "Jump:trigger", "speed:float", "Step:int"}));

    // A copy carries the parameters, their values and the state.
    a.play("Walk");
    // The original was moved to Walk just before, so the copy's state cannot be mistaken for the
    // Idle of a fresh start.
    Animator* copy = world_->instantiate(a.game_object())->get_component<Animator>();
    EXPECT_FLOAT_EQ(copy->get_float("Walk"), 0.9f);
    EXPECT_TRUE(copy->get_bool("riding"));
    EXPECT_EQ(copy->get_integer("Step"), 2);
    EXPECT_EQ(copy->state(), "Walk");
}

TEST_F(AnimatorTest, LinesThatCannotBeReadAreLoggedAndSkipped) {
    Animator& a = farmer();
    // The readable line stands last, so reaching Carry shows that each bad line is skipped by
    // itself and the rest of the list still counts.
    a.transitions = {"Idle->:walking", "Idle Walk", "Idle->Walk:Blend>>1", "Idle->Carry:walking"};
    a.set_bool("walking", true);
    frames(1);
    EXPECT_EQ(a.state(), "Carry");
    EXPECT_TRUE(log_contains("cannot read the transition \"Idle->:walking\""));
    EXPECT_TRUE(log_contains("cannot read the transition \"Idle Walk\""));
    EXPECT_TRUE(log_contains("cannot read the transition \"Idle->Walk:Blend>>1\""));
}

TEST_F(AnimatorTest, OperationsByName) {
    Animator& a = farmer();
    EXPECT_TRUE(call_method(a, "Play", std::string("Carry")));
    EXPECT_EQ(a.state(), "Carry");
    EXPECT_TRUE(call_method(a, "SetTrigger", std::string("drop")));
    frames(1);
    EXPECT_EQ(a.state(), "Idle");
}

// A scene file declares parameters and gives their start values under their own names; an
// unknown field still fails the load.
TEST(AnimatorScene, ParametersComeFromTheSceneFile) {
    log_set_echo(false);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("furrow_animator_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream is destroyed at the end of this statement, which closes the file, so it
    // is complete before the world reads it.
    std::ofstream(dir / "scenes" / "Farm.json") << R"({"objects": [
        {"name": "Farmer", "components": [{"type": "Animator", "speed": 0.5,
            "parameters": ["Walk:float", "riding:bool", "Step:int"], "Walk": 0.3, "riding": true, "Step": 4,
            "states": ["Idle", "Ride=ride"], "transitions": ["Idle->Ride:riding"]},
            {"type": "Animation", "clips": ["PoleUp:1.5"], "clip": "PoleUp"},
            {"type": "ParticleSystem", "rate_over_time": 4, "start_color": "#c8b48cff", "max_particles": 8}]}
    ]})";
    std::ofstream(dir / "scenes" / "Bad.json") << R"({"objects": [
        {"name": "Farmer", "components": [{"type": "Animator", "parameters": ["Walk:float"], "Run": 1}]}
    ]})";
    {
        // Lives in its own block so that it is gone before the directory it loads from is removed.
        World w(dir);
        w.load_scene("Farm");
        w.frame(kFrame);
        GameObject* farmer = w.find("Farmer");
        ASSERT_NE(farmer, nullptr);
        auto* a = farmer->get_component<Animator>();
        EXPECT_FLOAT_EQ(a->get_float("Walk"), 0.3f);
        EXPECT_TRUE(a->get_bool("riding"));
        EXPECT_EQ(a->get_integer("Step"), 4);
        // The first frame brought the scene in. This one lets the controller act on riding, which
        // the file sets to true, and so reach Ride.
        w.frame(kFrame);
        EXPECT_EQ(a->state(), "Ride");
        EXPECT_EQ(a->current_clip(), "ride");
        EXPECT_TRUE(farmer->get_component<Animation>()->is_playing("PoleUp"));
        EXPECT_EQ(farmer->get_component<ParticleSystem>()->max_particles, 8);

        // Leaves only what loading the bad scene logs for the check below.
        log_clear();
        w.load_scene("Bad");
        w.frame(kFrame);
        // Run is not among the declared parameters, so it counts as an unknown field. If the check
        // fails, the last log line is printed, with a guard for an empty log.
        EXPECT_TRUE(log_contains("field 'Run': no such field")) << (log_lines().empty() ? "" : log_lines().back().text);
        EXPECT_NE(w.find("Farmer"), nullptr) << "the current scene stays";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace furrow
