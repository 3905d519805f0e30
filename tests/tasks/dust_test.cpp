// Field work with a towed tool in the physics world: the five tools and their strict speed
// thresholds, marks from the templates at the mark point, progress per stay report (twice for
// a tool with two colliders), effects on and off, and the delayed clean-up after leaving.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "tasks/field_scene.hpp"

namespace furrow {
namespace {

struct ToolCase {
    const char* tag;
    float threshold;
    float per_step;    // progress per stay report above the threshold
    bool lays_marks;
    const char* effects_on;  // effect children shown while working, "" for none
};

constexpr ToolCase kTools[] = {
    {"hull", 1.5f, 0.05f, true, ""},
    {"dril", 1.2f, 0.04f, false, "particaldrop/Drop"},
    {"disc", 1.5f, 0.05f, true, ""},
    {"water_machine", 1.5f, 0.04f, false, "particalWater/Water0"},
    {"spray_machine", 1.4f, 0.04f, false, "particalWater/Water0 particalWater/Water1"},
};

std::string tool_name(const ::testing::TestParamInfo<ToolCase>& info) { return info.param.tag; }

class DustTools : public ::testing::TestWithParam<ToolCase>, public FieldScene {
protected:
    std::string effects() {
        std::string on;
        for (const char* p : {"particaldrop/Drop", "particalWater/Water0", "particalWater/Water1"})
            if (shown(p)) on += (on.empty() ? "" : " ") + std::string(p);
        return on;
    }
};

TEST_P(DustTools, WorksOnlyAboveItsThreshold) {
    const ToolCase& c = GetParam();
    load();
    object("Tractor/Tool").set_tag(c.tag);
    drive(c.threshold);  // exactly at the threshold
    steps(60);           // the tool is in the field from about the 25th step
    ASSERT_EQ(glm::length(tractor().velocity()), c.threshold);
    EXPECT_FALSE(shown("Canvas/ToolBtn"));  // the prelude ran
    EXPECT_TRUE(dust_playing());
    EXPECT_FLOAT_EQ(progress(), 0.0f);
    EXPECT_EQ(marks(), 0u);
    EXPECT_EQ(effects(), "");

    drive(c.threshold + 0.3f);
    steps(20);
    float gained = progress();
    int stays = static_cast<int>(std::lround(gained / c.per_step));
    EXPECT_GE(stays, 19);
    EXPECT_NEAR(gained, stays * c.per_step, 1e-4);
    EXPECT_EQ(marks(), c.lays_marks ? static_cast<std::size_t>(stays) : 0u);
    EXPECT_EQ(effects(), c.effects_on);

    drive(0.0f);  // standing in the field: the effects go off, the dust keeps playing
    steps(5);
    EXPECT_EQ(effects(), "");
    EXPECT_TRUE(dust_playing());
    EXPECT_NEAR(progress(), gained, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Tools, DustTools, ::testing::ValuesIn(kTools), tool_name);

class DustTest : public ::testing::Test, public FieldScene {};

TEST_F(DustTest, MarkLiesAtTheMarkPointWithTheOffsetAndItsRotation) {
    load();
    object("Tractor/Tool").set_tag("hull");
    drive(3.0f);
    while (marks() == 0 && w.time().time < 5.0) steps(1);
    ASSERT_EQ(marks(), 1u);
    GameObject* mark = w.find_with_tag("mark");
    Transform& point = object("Tractor/Tool/Point").transform();
    Vec3 expected = point.position() + Vec3(0, 0.1f, 0);
    EXPECT_NEAR(mark->transform().position().x, expected.x, 1e-4);
    EXPECT_NEAR(mark->transform().position().y, expected.y, 1e-4);
    EXPECT_NEAR(mark->transform().position().z, expected.z, 1e-4);
    EXPECT_NEAR(mark->transform().euler_angles().y, 30.0f, 1e-3);
    EXPECT_EQ(mark->transform().parent(), nullptr);
    EXPECT_EQ(mark->name().rfind("HullMark", 0), 0u);
    EXPECT_EQ(object("HullMark").tag(), "Untagged");  // the template itself is no mark
}

TEST_F(DustTest, DrillAndDiscsTurnTenDegreesPerWorkingStep) {
    load();
    object("Tractor/Tool").set_tag("disc");
    drive(3.0f);
    steps(40);
    int stays = static_cast<int>(std::lround(progress() / 0.05f));
    ASSERT_GT(stays, 0);
    // Disk2 stands turned 90° about y, so its own x axis is not the world's.
    float expected = std::fmod(10.0f * static_cast<float>(stays), 360.0f);
    Quat turn1 = object("Disk1").transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(turn1, quat_from_euler({expected, 0, 0}))), 1.0f, 1e-4);
    Quat turn2 = object("Disk2").transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(turn2, quat_from_euler({0, 90, 0}) * quat_from_euler({expected, 0, 0}))), 1.0f, 1e-4);
}

TEST_F(DustTest, TwoCollidersOfOneToolAddTwicePerStep) {
    auto rate = [](bool second_collider) {
        FieldScene s;
        s.load();
        s.object("Tractor/Tool").set_tag("hull");
        if (second_collider) s.object("Tractor/Tool").add_component<BoxCollider>()->size = {1, 0.5f, 0.5f};
        s.drive(3.0f);
        s.steps(60);
        return std::pair{s.progress(), s.marks()};
    };
    auto [one, one_marks] = rate(false);
    auto [two, two_marks] = rate(true);
    ASSERT_GT(one, 0.0f);
    EXPECT_NEAR(two, 2.0f * one, 1e-4);
    EXPECT_EQ(two_marks, 2 * one_marks);
}

TEST_F(DustTest, CleanUpTwoSecondsAfterLeavingTakesMarksLaidAfterAReturn) {
    load();
    object("Tractor/Tool").set_tag("hull");
    drive(5.0f);
    int guard = 0;
    while (!field().is_invoking("Destroying") && ++guard < 500) steps(1);
    ASSERT_TRUE(field().is_invoking("Destroying")) << "the tractor never left the field";
    double left = w.time().time;
    std::size_t before_return = marks();
    ASSERT_GT(before_return, 0u);
    drive(-5.0f);  // straight back in: the tool trails on the far side now
    while (marks() == before_return && ++guard < 500) steps(1);
    steps(5);
    drive(0.0f);
    std::size_t after_return = marks();
    ASSERT_GT(after_return, before_return);
    ASSERT_LT(w.time().time, left + 1.9);
    float kept = progress();
    while (w.time().time < left + 1.9) steps(1);
    EXPECT_EQ(marks(), after_return);
    while (w.time().time < left + 2.1) steps(1);
    EXPECT_EQ(marks(), 0u);  // the dust plays on: the idle tool is still inside
    EXPECT_FLOAT_EQ(progress(), kept);
}

TEST_F(DustTest, LeavingToolSwitchesItsEffectsOff) {
    load();
    object("Tractor/Tool").set_tag("water_machine");
    drive(5.0f);
    steps(30);
    ASSERT_TRUE(shown("particalWater/Water0"));
    ASSERT_TRUE(dust_playing());
    steps(60);  // tractor and tool through and out
    EXPECT_FALSE(shown("particalWater/Water0"));
    EXPECT_FALSE(dust_playing());
}

TEST_F(DustTest, GameFinishCompletesWithTheBarFarFromFull) {
    load();
    object("Tractor/Tool").set_tag("hull");
    drive(5.0f);
    steps(30);
    ASSERT_GT(marks(), 0u);
    field().GameFinish();
    steps(1);
    EXPECT_EQ(marks(), 0u);
    for (int i = 0; i < 110; ++i) steps(1);
    EXPECT_TRUE(shown("Canvas/Win"));
}

}  // namespace
}  // namespace furrow
