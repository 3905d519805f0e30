// The harvester's action button and cutter toggles.

#include <gtest/gtest.h>

#include "levels/machine_animation_handler.hpp"
#include "platform/effects/animator.hpp"

#include "level_objects_scene.hpp"

namespace furrow {
namespace {

using MachineAnimationHandlerTest = LevelObjectsTest;

TEST_F(MachineAnimationHandlerTest, ActionButtonAndCutterToggle) {
    load(0);
    auto& handler = *object("Harvester").get_component<MachineAnimationHandler>();
    Animator& cutter = *object("Cutter").get_component<Animator>();
    // The first press of each shows the button and turns the cutter on.
    const bool button_after[] = {true, false, true};
    const bool cutter_after[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        handler.JointUnjointbtn();
        EXPECT_EQ(shown("ActionBtn"), button_after[i]) << i;
        handler.Animaterbtnclick();
        EXPECT_EQ(cutter.get_bool("cutterOn"), cutter_after[i]) << i;
        EXPECT_EQ(handler.isAnimate, !cutter_after[i]) << i;
    }
}

}  // namespace
}  // namespace furrow
