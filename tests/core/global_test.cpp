// The plain process-wide state object.

#include <gtest/gtest.h>

#include "core/global.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Sets a flag on the process-wide object, changes the scene and expects the same address and the
// same value; the old value is put back last, since later tests share the object.
TEST(Global, IsTheSameObjectWithTheSameValuesAfterASceneChange) {
    World w(FURROW_TEST_FIXTURES "/core");
    Global& before = Global::Instance();
    bool saved = before.isStopCheckingDistance;
    before.isStopCheckingDistance = true;
    w.load_scene("Plain");
    w.frame(1.0f / 60.0f);
    ASSERT_EQ(w.active_scene().name(), "Plain");
    EXPECT_EQ(&Global::Instance(), &before);
    EXPECT_TRUE(Global::Instance().isStopCheckingDistance);
    before.isStopCheckingDistance = saved;
}

}  // namespace
}  // namespace furrow
