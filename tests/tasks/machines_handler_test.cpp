// A machine's joint button follows vehicles tagged "CAR" in and out of its trigger.

#include <gtest/gtest.h>

#include "tool_hitch_scene.hpp"

namespace furrow {
namespace {

class MachinesHandlerTest : public ToolHitchScene {
protected:
    void SetUp() override { load("Hitch"); }
};

TEST_F(MachinesHandlerTest, MachineJointButtonShowsOnlyWhileACarIsNear) {
    drive("Cow", 0.0f);
    EXPECT_FALSE(shown("Canvas/Joint")) << "only a collider tagged CAR counts";
    drive("Cow", -20.0f);
    drive("Car", 0.0f);
    EXPECT_TRUE(shown("Canvas/Joint"));
    drive("Car", 10.0f);
    EXPECT_FALSE(shown("Canvas/Joint"));
}

}  // namespace
}  // namespace furrow
