// The radial timer: full `time` seconds of scaled time after each enable, then held full.

#include <gtest/gtest.h>

#include "platform/ui/image.hpp"
#include "tasks/harvest_scene.hpp"

namespace furrow {
namespace {

class CircularProgressBarTest : public ::testing::Test, public HarvestScene {
protected:
    float ring() { return object("Ring").get_component<Image>()->fill_amount(); }
};

TEST_F(CircularProgressBarTest, FillsInItsTimeAndRestartsOnEachEnable) {
    load(0, "Companions");
    EXPECT_FLOAT_EQ(ring(), 1.0f);  // an image starts full; the timer has not run yet
    object("Ring").set_active(true);
    EXPECT_FLOAT_EQ(ring(), 0.0f);
    steps(195);  // 3.9 s
    EXPECT_NEAR(ring(), 3.9f / 4.0f, 1e-4);
    steps(5);  // 4 s
    EXPECT_NEAR(ring(), 1.0f, 1e-4);
    steps(50);
    EXPECT_FLOAT_EQ(ring(), 1.0f);

    object("Ring").set_active(false);
    object("Ring").set_active(true);
    EXPECT_FLOAT_EQ(ring(), 0.0f);
    w.time().time_scale = 0.5f;  // scaled time: half as fast in real time
    steps(200);  // 4 s of real time, 2 s of game time
    EXPECT_NEAR(ring(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace furrow
