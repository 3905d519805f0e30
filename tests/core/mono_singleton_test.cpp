// The behaviour singleton base: which instance it takes, the one it makes, and null for good
// once an instance was destroyed. Its state is process-wide, so every test has a type of its own.

#include <gtest/gtest.h>

#include "core/mono_singleton.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Follows the singleton base from taking a placed instance, through making one and keeping it over
// a scene load, to the lasting null after a destruction. Each test builds its own world, and those
// that destroy something run frames before they look at the result.
constexpr float kDt = 1.0f / 60.0f;

// N is not used inside the class; each number gives a separate type and so a separate base with
// its own static state.
template <int N>
class Solo : public MonoSingleton<Solo<N>> {
    FURROW_TYPE(Solo)
};


TEST(MonoSingleton, TakesTheFirstActiveInstanceInTheScene) {
    World w(FURROW_TEST_FIXTURES "/core");
    GameObject* hidden = w.create("Hidden");
    hidden->add_component<Solo<1>>();
    // Added before the active one, so taking it would show that inactive objects are not skipped.
    hidden->set_active(false);
    GameObject* host = w.create("Host");
    Solo<1>* placed = host->add_component<Solo<1>>();
    EXPECT_EQ(Solo<1>::Instance(), placed);
    EXPECT_EQ(Solo<1>::Instance(), placed);
    EXPECT_EQ(w.find("Solo"), nullptr) << "nothing new is made";
}

TEST(MonoSingleton, MakesAnInstanceOnAnObjectNamedAfterTheTypeThatSurvivesLoads) {
    World w(FURROW_TEST_FIXTURES "/core");
    Solo<2>* made = Solo<2>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->game_object().name(), "Solo");
    // Objects in the persistent scene are kept when load_scene replaces the active one.
    EXPECT_EQ(made->game_object().scene(), &w.persistent_scene());
    w.load_scene("Plain");
    w.frame(kDt);
    ASSERT_EQ(w.active_scene().name(), "Plain");
    EXPECT_EQ(Solo<2>::Instance(), made);
    EXPECT_EQ(w.find_all<Solo<2>>().size(), 1u);
}

TEST(MonoSingleton, AnswersNullForGoodOnceItsInstanceIsDestroyed) {
    World w(FURROW_TEST_FIXTURES "/core");
    Solo<3>* made = Solo<3>::Instance();
    ASSERT_NE(made, nullptr);
    w.destroy(&made->game_object());
    w.frame(kDt);
    EXPECT_EQ(Solo<3>::Instance(), nullptr);
    w.create("Late")->add_component<Solo<3>>();
    EXPECT_EQ(Solo<3>::Instance(), nullptr) << "not even a new one in the scene is taken";
}

TEST(MonoSingleton, DestroyingAnotherInstanceTakesTheHeldOneWithIt) {
    World w(FURROW_TEST_FIXTURES "/core");
    Solo<4>* held = w.create("First")->add_component<Solo<4>>();
    Solo<4>* other = w.create("Second")->add_component<Solo<4>>();
    // Settles that First is the held instance before the other one is destroyed.
    ASSERT_EQ(Solo<4>::Instance(), held);
    w.destroy(&other->game_object());
    w.frame(kDt);
    // A second frame, because the held behaviour's removal follows from the first destruction and
    // may come a frame later.
    w.frame(kDt);
    EXPECT_EQ(w.find_all<Solo<4>>().size(), 0u);
    EXPECT_EQ(Solo<4>::Instance(), nullptr);
    EXPECT_NE(w.find("First"), nullptr) << "the held behaviour goes, its object stays";
}

}  // namespace
}  // namespace furrow
