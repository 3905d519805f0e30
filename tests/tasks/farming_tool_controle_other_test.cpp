// The second hitch variant: water loses the level at once, work areas bring up the toggle, the
// tool's own controller is taken and stopped at connect, and release leaves its body alone.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "levels/ui_handler.hpp"
#include "platform/effects/animator.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "tasks/farming_tool_controle_other.hpp"
#include "tool_hitch_scene.hpp"

namespace furrow {
namespace {

// Moves the machine along x in the "Sprayer" scene, past a tool at 10, water at 30 and work areas
// at 40 and 50, and checks what its hitch does to the buttons, the tool and the level. The tool
// has to be met before ConnectingManager can hitch it under "toolchild", and UnConnectingManager
// then frees it, so tests follow that order. One fixture serves two suites: the parameterized
// water test reads GetParam, while the TEST_F tests run under the alias and must not, as they have
// no parameter.
class FarmingToolControleOtherTest : public ToolHitchScene, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { load("Sprayer"); }
    FarmingToolControleOther& hitch() { return *object("Sprayer/Hitch").get_component<FarmingToolControleOther>(); }
    Animator& tank_animator() { return *object("Tank").get_component<Animator>(); }
};

using FarmingToolControleOtherScene = FarmingToolControleOtherTest;

// Runs once for each parameter value: false goes to the water with nothing hitched, true connects
// the tank at x = 10 first. Both must end the same way.
TEST_P(FarmingToolControleOtherTest, DrivingIntoWaterFailsTheLevelAtOnce) {
    const bool with_tool = GetParam();
    if (with_tool) {
        drive("Sprayer", 10.0f);
        hitch().ConnectingManager();
    }
    drive("Sprayer", 30.0f);
    // The fail sequence has started: the level controller shows its dialog 2 s later.
    EXPECT_FALSE(shown("Canvas/Fail"));
    // The dialog is due 2 s after the water, so 2.05 s leaves a little slack; by then scaled time
    // runs at a thousandth.
    advance(2.05);
    EXPECT_TRUE(shown("Canvas/Fail"));
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(ToolHitchedOrNot, FarmingToolControleOtherTest, ::testing::Bool());

TEST_F(FarmingToolControleOtherScene, WaterStartsTheFailSequenceWithinTheStepOfEntry) {
    // Two seconds after the step that met the water, not counted from some later moment.
    drive("Sprayer", 30.0f);
    // Hidden at 1.95 s and shown at 2.05 s: a delay counted from 0.1 s later would still hide the
    // dialog at the last check.
    advance(1.95);
    EXPECT_FALSE(shown("Canvas/Fail"));
    advance(0.1);
    EXPECT_TRUE(shown("Canvas/Fail"));
}

TEST_F(FarmingToolControleOtherScene, WorkAreasShowTheToggleAndLeavingThemDoesNotHideIt) {
    drive("Sprayer", 10.0f);
    EXPECT_FALSE(shown("Canvas/Animate")) << "meeting a tool hides the toggle";
    for (float x : {40.0f, 50.0f}) {
        // Hidden by hand before each area, so a toggle left on by the previous pass cannot satisfy
        // the check.
        object("Canvas/Animate").set_active(false);
        drive("Sprayer", x);
        EXPECT_TRUE(shown("Canvas/Animate")) << x;
        drive("Sprayer", x + 5.0f);
        EXPECT_TRUE(shown("Canvas/Animate")) << x;
    }
    EXPECT_FALSE(shown("Canvas/Fail"));
}

TEST_F(FarmingToolControleOtherScene, LeavingAToolLogsExitAndKeepsItRemembered) {
    drive("Sprayer", 10.0f);
    EXPECT_TRUE(shown("Canvas/Connect"));
    drive("Sprayer", 5.0f);
    EXPECT_FALSE(shown("Canvas/Connect"));
    EXPECT_TRUE(log_contains("exit"));
    EXPECT_EQ(hitch().temp.get(), &object("Tank"));
}

TEST_F(FarmingToolControleOtherScene, ConnectTakesAndStopsTheToolsOwnController) {
    drive("Sprayer", 10.0f);
    hitch().ConnectingManager();
    GameObject& tank = object("Tank");
    EXPECT_TRUE(shown("Canvas/Bar"));
    EXPECT_EQ(hitch().anima.get(), &tank_animator());
    // The parameter reads true although the controller is disabled. isAnimating is false at the
    // same time, which makes the next toggle the one that switches off.
    EXPECT_TRUE(tank_animator().get_bool("cutterOn"));
    EXPECT_FALSE(tank_animator().enabled());
    EXPECT_FALSE(hitch().isAnimating);
    EXPECT_FALSE(tank.get_component<CapsuleCollider>()->enabled());
    const Transform& point = object("Sprayer/toolchild").transform();
    EXPECT_EQ(tank.transform().parent(), &point);
    EXPECT_NEAR(glm::distance(tank.transform().position(), point.position()), 0.0f, 1e-4f);
    EXPECT_FALSE(shown("Canvas/Unconnect"));
    EXPECT_FALSE(shown("Canvas/Animate"));
    EXPECT_TRUE(marker_on("mapmarker")) << "this variant switches no markers";
    EXPECT_FALSE(marker_on("End"));

    // The first toggle after a connect turns "cutterOn" off; the controller stays stopped.
    hitch().AnimationHandling();
    EXPECT_FALSE(tank_animator().get_bool("cutterOn"));
    hitch().AnimationHandling();
    EXPECT_TRUE(tank_animator().get_bool("cutterOn"));
    EXPECT_FALSE(tank_animator().enabled());
}

TEST_F(FarmingToolControleOtherScene, DisconnectLeavesTheBodyAndOtherButtonsAlone) {
    drive("Sprayer", 10.0f);
    hitch().ConnectingManager();
    // Connecting hid the toggle, so it is shown by hand; seeing it after the release proves that
    // disconnecting does not hide it.
    object("Canvas/Animate").set_active(true);
    drive("Sprayer", 20.0f);
    hitch().UnConnectingManager();
    GameObject& tank = object("Tank");
    EXPECT_FALSE(shown("Canvas/Bar"));
    EXPECT_EQ(tank.transform().parent(), nullptr);
    EXPECT_TRUE(tank.get_component<CapsuleCollider>()->enabled());
    EXPECT_TRUE(shown("Canvas/Connect"));
    EXPECT_TRUE(shown("Canvas/Animate"));
    // The body sits on the tool's first child. Its gravity is still off here, whereas the first
    // variant's release turns it on.
    EXPECT_FALSE(tank.transform().child(0)->game_object().get_component<RigidBody>()->use_gravity);
}

}  // namespace
}  // namespace furrow
