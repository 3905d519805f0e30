// The first hitch variant driven through its trigger: which tool is remembered, hitching onto
// "toolchild", the guidance markers, release under gravity, and the toggle after a connect.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/effects/animator.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/type_registry.hpp"
#include "tasks/farming_tool_controle.hpp"
#include "tool_hitch_scene.hpp"

namespace furrow {
namespace {

// Puts the tractor at chosen x positions in the "Hitch" scene so that tools enter and leave its
// trigger, then calls the connect, disconnect and toggle methods and checks the scene. A contact
// sets temp, connecting hitches the tool that temp holds, and disconnecting undoes the hitch, so
// the tests keep that order. The last test leaves out the contact on purpose.
class FarmingToolControleTest : public ToolHitchScene {
protected:
    void SetUp() override { load("Hitch"); }
    FarmingToolControle& hitch() { return *object("Tractor/Hitch").get_component<FarmingToolControle>(); }
    Animator& animator(const std::string& path) { return *object(path).get_component<Animator>(); }
};

TEST_F(FarmingToolControleTest, ConnectButtonShowsWhileAToolIsInsideAndTheToolStaysRemembered) {
    EXPECT_FALSE(shown("Canvas/Connect"));
    drive("Tractor", 10.0f);
    EXPECT_TRUE(shown("Canvas/Connect"));
    EXPECT_FALSE(shown("Canvas/Animate")) << "the toggle goes while a tool is met";
    EXPECT_EQ(hitch().temp.get(), &object("ToolA"));
    drive("Tractor", -5.0f);
    EXPECT_FALSE(shown("Canvas/Connect"));
    EXPECT_EQ(hitch().temp.get(), &object("ToolA")) << "the tool stays remembered after it left";
}

// temp is written on leaving as well as on entering: it becomes ToolB at x = 11 and ToolA again at
// 12.5, because A has just left. Connecting goes by temp, so it hitches A although B is the tool
// still inside.
TEST_F(FarmingToolControleTest, WithTwoToolsTheLastContactEnterOrLeaveIsHitched) {
    drive("Tractor", 10.0f);  // A enters
    drive("Tractor", 11.0f);  // B enters, A still inside
    EXPECT_EQ(hitch().temp.get(), &object("ToolB"));
    drive("Tractor", 12.5f);  // A leaves, B still inside
    EXPECT_EQ(hitch().temp.get(), &object("ToolA"));
    hitch().ConnectingManager();
    EXPECT_EQ(object("ToolA").transform().parent(), &object("Tractor/toolchild").transform());
    EXPECT_EQ(object("ToolB").transform().parent(), nullptr);
}

TEST_F(FarmingToolControleTest, ConnectHitchesTheToolAndPointsTheGuidanceAtTheDestination) {
    drive("Tractor", 10.0f);
    drive("Tractor", 8.0f);  // the tractor moves on; connecting pulls the tool onto the hitch
    hitch().ConnectingManager();

    GameObject& tool = object("ToolA");
    const Transform& point = object("Tractor/toolchild").transform();
    EXPECT_EQ(tool.transform().parent(), &point);
    EXPECT_NEAR(glm::distance(tool.transform().position(), point.position()), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so equal rotations give a dot product
    // of 1 or -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(tool.transform().rotation(), point.rotation())), 1.0f, 1e-5f);
    EXPECT_FALSE(tool.get_component<CapsuleCollider>()->enabled());
    EXPECT_TRUE(tool.transform().child(0)->game_object().get_component<Animator>()->get_bool("cutterOn"));
    EXPECT_FALSE(hitch().isAnimating);
    EXPECT_FALSE(shown("JointTH"));
    EXPECT_FALSE(shown("JointCutter"));
    EXPECT_FALSE(shown("Canvas/Unconnect"));
    EXPECT_FALSE(shown("Canvas/Animate"));
    EXPECT_FALSE(marker_on("mapmarker"));
    EXPECT_TRUE(marker_on("End"));
    EXPECT_TRUE(log_contains("ToolA"));

    // The hitched tool travels with the machine.
    drive("Tractor", 20.0f);
    EXPECT_NEAR(glm::distance(tool.transform().position(), point.position()), 0.0f, 1e-4f);
}

TEST_F(FarmingToolControleTest, DisconnectReleasesTheToolUnderGravityAndRestoresTheGuidance) {
    drive("Tractor", 10.0f);
    hitch().ConnectingManager();
    drive("Tractor", 20.0f);
    // Taken before the release and about 10 m from where the tool was met, so a tool that jumped
    // back to its old place would fail the comparison below.
    const Vec3 released_at = object("ToolA").transform().position();
    hitch().UnConnectingManager();

    GameObject& tool = object("ToolA");
    EXPECT_EQ(tool.transform().parent(), nullptr);
    // No step runs between the release and this check, so gravity has had no time to move the
    // tool.
    EXPECT_NEAR(glm::distance(tool.transform().position(), released_at), 0.0f, 1e-4f) << "world pose kept";
    EXPECT_TRUE(tool.get_component<CapsuleCollider>()->enabled());
    // The rigid body is on the child "Body", while the collider checked above is on the tool
    // itself; the release has to reach both objects.
    EXPECT_TRUE(object("ToolA/Body").get_component<RigidBody>()->use_gravity);
    EXPECT_FALSE(shown("Canvas/Unconnect"));
    EXPECT_FALSE(shown("Canvas/Animate"));
    EXPECT_TRUE(shown("JointTH"));
    EXPECT_TRUE(shown("JointCutter"));
    EXPECT_TRUE(marker_on("mapmarker"));
    EXPECT_FALSE(marker_on("End"));
    // The tractor stands away from the released tool, so the button shows only by the release.
    EXPECT_TRUE(shown("Canvas/Connect"));
}

TEST_F(FarmingToolControleTest, TogglesAfterAConnectStartWithTheFalseHalf) {
    drive("Tractor", 10.0f);
    hitch().ConnectingManager();
    struct Toggle {
        const char* log;
        bool cutter_on;
        bool rotate;
    };
    // Connecting leaves isAnimating false, so the first call takes the "false" half: cutterOn off,
    // rotate on. The second call reverses both, and the third repeats the first row, which shows
    // that the calls alternate.
    const Toggle toggles[] = {{"false", false, true}, {"tru", true, false}, {"false", false, true}};
    for (const Toggle& t : toggles) {
        // Without clearing, the "false" logged in the first pass would satisfy the third pass even
        // if that call logged nothing.
        log_clear();
        hitch().AnimationHandling();
        EXPECT_TRUE(log_contains(t.log)) << t.log;
        EXPECT_EQ(animator("Anims/Cutter").get_bool("cutterOn"), t.cutter_on) << t.log;
        EXPECT_EQ(animator("Anims/Rotor").get_bool("rotate"), t.rotate) << t.log;
    }
}

TEST_F(FarmingToolControleTest, ConnectBeforeAnyToolWasMetIsAnErrorThatChangesNothing) {
    EXPECT_TRUE(hitch().isAnimating);
    // Called by name through call_method, unlike the direct calls in the other tests. A successful
    // connect would set isAnimating to false, switch the marker off and hide the joint, so the
    // three checks below show that none of these steps was reached.
    call_method(hitch(), "ConnectingManager");
    EXPECT_TRUE(hitch().isAnimating);
    EXPECT_TRUE(marker_on("mapmarker"));
    EXPECT_TRUE(shown("JointTH"));
}

}  // namespace
}  // namespace furrow
