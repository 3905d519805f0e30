// Indicator buttons lit by a cart entering a trigger, once or every time, and hidden again.

#include <gtest/gtest.h>

#include "platform/effects/animator.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/type_registry.hpp"

#include "level_objects_scene.hpp"

namespace furrow {
namespace {

using MachineDownIndicatorTest = LevelObjectsTest;

// Each case takes its trigger through a full cycle: enter, leave, hide the indicator by hand,
// enter again. For Spot1 the cart goes to z 50, 70, then 50 again, and the indicator stays hidden
// the second time.
TEST_F(MachineDownIndicatorTest, IndicatorFiresOnceOrOnEveryEntry) {
    load(0);
    struct Case {
        const char* spot;
        float z;
        int n;
        bool again;  // lit again on a second entry
    };
    for (const Case& c : {Case{"Spot1", 50.0f, 1, false}, Case{"Spot2", 60.0f, 2, true}}) {
        SCOPED_TRACE(c.spot);
        const std::string ind = "Ind" + std::to_string(c.n);
        EXPECT_FALSE(shown(ind));
        move_cart(c.z);
        EXPECT_TRUE(shown(ind));
        // The one-shot trigger switches its own collider off after firing, and the repeating one
        // keeps it on.
        EXPECT_EQ(object(c.spot).get_component<BoxCollider>()->enabled(), c.again);
        move_cart(c.z + 20.0f);
        // Without this the indicator would still be lit from the first entry and the check after
        // the return would prove nothing.
        object(ind).set_active(false);
        move_cart(c.z);
        EXPECT_EQ(shown(ind), c.again);
        // Parks the cart far from both spots before the next case.
        move_cart(-100.0f);
    }
}

// Entering Spot2 at z 60 lights the indicator first. The flag is then raised by hand, so finding
// it false afterwards shows that HideIndicator cleared it.
TEST_F(MachineDownIndicatorTest, HideIndicatorStopsItsAnimation) {
    load(0);
    move_cart(60.0f);
    Animator& animator = *object("Ind2").get_component<Animator>();
    animator.set_bool("isAnimateAgain", true);
    call_method(*object("Spot2").get_component("MachineDownIndicator"), "HideIndicator");
    EXPECT_FALSE(shown("Text2"));
    EXPECT_FALSE(shown("Arrow2"));
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(animator.get_bool("isAnimateAgain"));
    EXPECT_TRUE(shown("Ind2")) << "the button itself stays";
}

}  // namespace
}  // namespace furrow
