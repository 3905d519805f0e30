// The level's own tool: slots by level, the first attach and later ones, detaching into the
// world, and the lift turns bounded by the x component of the local rotation quaternion.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "levels/on_off_manager.hpp"
#include "platform/math.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class OnOffManagerTest : public ::testing::Test, public SceneFixture {
protected:
    OnOffManagerTest() : SceneFixture(FURROW_TEST_FIXTURES "/tools", kDt) {}

    void load(int level) {
        w.prefs().set_int(kLevelNo, level);
        SceneFixture::load("ToolLevel");
    }

    OnOffManager& manager() { return component<OnOffManager>("Manager"); }
    GameObject& slot(const char* list, int k) { return object(list + std::to_string(k)); }
    bool marker_on(const std::string& name) { return object(name).get_component<MinimapMarker>()->active; }
    bool box_on(GameObject& o) { return o.get_component<BoxCollider>()->enabled(); }
    /// The turn about x, read back from the quaternion (the tools turn about x only).
    static float x_angle(const Transform& t) { return glm::degrees(2.0f * std::asin(t.local_rotation().x)); }
};

struct SlotCase {
    int level;
    int slot;
    bool stows;  // a later attach switches the detached form's collider off and stows it
};

const SlotCase kSlots[] = {{1, 3, false}, {2, 1, false}, {3, 0, true}, {5, 2, true}, {6, 4, true}};

TEST_F(OnOffManagerTest, FirstAttachShowsTheLevelsToolAndMovesTheGuidance) {
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        load(c.level);
        manager().animateButton(&object("Pressed"));
        EXPECT_FALSE(shown("Pressed"));
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(shown("On" + std::to_string(k)), k == c.slot) << k;
            EXPECT_EQ(shown("First" + std::to_string(k)), k != c.slot) << k;
            EXPECT_FALSE(shown("Off" + std::to_string(k))) << k;
        }
        EXPECT_FALSE(marker_on("mapmarker"));
        EXPECT_TRUE(marker_on("End"));
        EXPECT_FALSE(manager().IsFirstTime);
        for (const char* hidden : {"Unjoint", "Animate", "JointBtn", "Joint"}) EXPECT_FALSE(shown(hidden)) << hidden;
    }
}

TEST_F(OnOffManagerTest, LaterAttachesSwapTheFormsAndStowTheDetachedOneWhereTheLevelSaysSo) {
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        load(c.level);
        manager().animateButton(nullptr);
        manager().UNanimateButton();
        GameObject& off = slot("Off", c.slot);
        EXPECT_TRUE(off.active_in_hierarchy());
        EXPECT_EQ(off.transform().parent(), nullptr) << "detached into the world";
        EXPECT_TRUE(box_on(off));
        EXPECT_FALSE(shown("On" + std::to_string(c.slot)));
        EXPECT_TRUE(shown("JointBtn"));
        EXPECT_TRUE(shown("Joint"));

        // Moved back under the tractor, to see whether the second attach re-parents it.
        off.transform().set_parent(&object("Tractor").transform());
        object("mapmarker").get_component<MinimapMarker>()->active = true;
        manager().animateButton(nullptr);
        EXPECT_TRUE(shown("On" + std::to_string(c.slot)));
        EXPECT_FALSE(off.active_self());
        EXPECT_EQ(box_on(off), !c.stows);
        EXPECT_EQ(off.transform().parent(), c.stows ? &object("OnableOBjects").transform() : &object("Tractor").transform());
        EXPECT_TRUE(marker_on("mapmarker")) << "only the first attach moves the guidance";

        // A detach after that leaves the tool standing free with its collider on.
        manager().UNanimateButton();
        EXPECT_TRUE(off.active_in_hierarchy());
        EXPECT_EQ(off.transform().parent(), nullptr);
        EXPECT_TRUE(box_on(off));
    }
}

TEST_F(OnOffManagerTest, LevelWithoutAToolOnlySwitchesTheJointPointEffect) {
    for (int level : {0, 4, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE("level " + std::to_string(level));
        load(level);
        manager().animateButton(&object("Pressed"));
        EXPECT_FALSE(shown("Pressed"));
        EXPECT_FALSE(shown("Joint"));
        EXPECT_TRUE(manager().IsFirstTime);
        EXPECT_TRUE(marker_on("mapmarker"));
        EXPECT_TRUE(shown("JointBtn"));
        for (int k = 0; k < 5; ++k) {
            EXPECT_FALSE(shown("On" + std::to_string(k)));
            EXPECT_TRUE(shown("First" + std::to_string(k)));
        }
        manager().UNanimateButton();
        EXPECT_TRUE(shown("Joint"));
        for (int k = 0; k < 5; ++k) EXPECT_FALSE(shown("Off" + std::to_string(k)));

        manager().AnimationButtonDown();
        for (int i = 0; i < 30; ++i) w.frame(kDt);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(x_angle(slot("On", k).transform()), 0.0f);
    }
}

// ---- turning ------------------------------------------------------------------------------------

struct TurnCase {
    int level;
    int slot;
    float stop_angle;  // degrees after the stop frame: first 0.25° step with x above the limit, less one step
};

// 15°/s at 60 frames a second is 0.25° a frame. x = sin(angle / 2): 0.045 is passed at 5.16°,
// 0.065 at 7.45°, 0.066 at 7.57°; a limit read as degrees would stop almost at once.
const TurnCase kTurns[] = {{1, 3, 7.25f}, {2, 1, 7.5f}, {3, 0, 5.0f}, {5, 2, 7.25f}, {6, 4, 7.25f}};

TEST_F(OnOffManagerTest, BothTurnsCancelAtLevelStartSoAToolAtRestStaysPut) {
    load(3);
    manager().animateButton(nullptr);
    manager().AnimationButtonDown();
    for (int i = 0; i < 600; ++i) w.frame(kDt);
    EXPECT_NEAR(x_angle(slot("On", 0).transform()), 0.0f, 1e-3f);
    EXPECT_TRUE(manager().IsRotating);
    EXPECT_TRUE(manager().IsUp);
    EXPECT_TRUE(manager().isChecking);
}

TEST_F(OnOffManagerTest, TurnsBetweenTheQuaternionLimitsOfTheLevel) {
    for (const TurnCase& c : kTurns) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        load(c.level);
        OnOffManager& m = manager();
        Transform& tool = slot("On", c.slot).transform();
        // Resting below the lower limit: the first frame clears IsUp and the lift begins.
        tool.set_local_rotation(quat_angle_axis(-3.0f, kRight));
        m.animateButton(nullptr);
        m.AnimationButtonDown();
        int frames = 0;
        while (m.IsRotating && frames < 2000) {
            w.frame(kDt);
            ++frames;
        }
        ASSERT_FALSE(m.IsRotating);
        EXPECT_NEAR(x_angle(tool), c.stop_angle, 0.05f);
        EXPECT_TRUE(m.IsUp);
        EXPECT_FALSE(m.isChecking);
        w.frame(kDt);
        EXPECT_NEAR(x_angle(tool), c.stop_angle, 0.05f) << "stopped";

        // Lowering runs to just under x = -0.018 (-2.06°) and then lifts again at once.
        m.AnimateButtonFunction();
        frames = 0;
        while (m.IsUp && frames < 2000) {
            w.frame(kDt);
            ++frames;
        }
        EXPECT_NEAR(x_angle(tool), -2.25f, 0.05f);
        EXPECT_TRUE(m.IsRotating);
        EXPECT_TRUE(m.isChecking);
        w.frame(kDt);
        EXPECT_NEAR(x_angle(tool), -2.0f, 0.05f);
    }
}

TEST_F(OnOffManagerTest, ToggleFlipsTheTurningAndTheLevelIsReadAtStart) {
    load(5);
    EXPECT_EQ(manager().levelno, 5);
    EXPECT_FALSE(manager().IsRotating);
    manager().AnimateButtonFunction();
    EXPECT_TRUE(manager().IsRotating);
    manager().AnimateButtonFunction();
    EXPECT_FALSE(manager().IsRotating);
    manager().AnimationButtonUp();
    EXPECT_FALSE(manager().IsRotating);
}

}  // namespace
}  // namespace furrow
