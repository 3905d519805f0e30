// The blend toggle, and Rotate() moving which half comes next.

#include <gtest/gtest.h>

#include "app/game_types.hpp"
#include "platform/effects/animator.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "tasks/rotaion_controller.hpp"

namespace furrow {
namespace {

TEST(RotaionControllerTest, BlendAlternatesAndRotateFlipsTheNextHalf) {
    World w;
    register_game_types();
    GameObject* o = w.create("Rotor");
    auto* anim = o->add_component<Animator>();
    auto* rotor = o->add_component<RotaionController>();
    rotor->anim = anim;
    log_clear();

    rotor->AnimationHandling();
    EXPECT_FLOAT_EQ(anim->get_float("Blend"), 0.5f);
    EXPECT_TRUE(log_contains("tru"));
    rotor->AnimationHandling();
    EXPECT_FLOAT_EQ(anim->get_float("Blend"), 1.0f);
    EXPECT_TRUE(log_contains("false"));

    // Rotate() turns nothing; it flips the toggle's flag, so the same half comes again.
    rotor->AnimationHandling();
    EXPECT_FLOAT_EQ(anim->get_float("Blend"), 0.5f);
    const Quat before = o->transform().local_rotation();
    rotor->isRotating = true;
    rotor->rotaionSpeed = 90.0f;
    rotor->Rotate();
    EXPECT_TRUE(rotor->isAnimating);
    w.frame(0.1f);
    EXPECT_EQ(o->transform().local_rotation(), before);
    anim->set_float("Blend", 0.0f);
    rotor->AnimationHandling();
    EXPECT_FLOAT_EQ(anim->get_float("Blend"), 0.5f);
}

}  // namespace
}  // namespace furrow
