// The tween package: the ease curves, a move's path in game time (paused, slowed), local and world
// coordinates, move-from, a single coordinate, one move per object, the completion call, a
// destroyed target, and the argument table's errors.

#include "platform/tween.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Ten frames make one second of game time, which the frame counts below rely on.
constexpr float kDt = 0.1f;

// The count lives outside the probe, so it can still be read after the box and its components are
// destroyed.
int& completions() {
    static int n = 0;
    return n;
}

class TweenProbe : public Behaviour {
    FURROW_TYPE(TweenProbe)

public:
    void Done() { ++completions(); }
    // The tween receives its completion as text, so the method has to be listed under the name
    // that the argument table uses.
    static void methods(MethodTable<TweenProbe>& m) { m.add("Done", &TweenProbe::Done); }
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        log_set_echo(false);
        log_clear();
        // The counter is static and would otherwise carry over from the test before.
        completions() = 0;
        TypeRegistry::instance().add<Tween>();
        TypeRegistry::instance().add<TweenProbe>();
        parent = w.create("Parent");
        // The offset makes world x and local x differ by 100, so a mix-up of the two cannot pass.
        parent->transform().set_local_position({100.0f, 0.0f, 0.0f});
        box = w.create("Box", &parent->transform());
        box->add_component<TweenProbe>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }
    static std::size_t errors() {
        std::size_t n = 0;
        for (const LogLine& l : log_lines()) n += l.level == LogLevel::error;
        return n;
    }
    Vec3 local() const { return box->transform().local_position(); }

    World w;
    GameObject* parent = nullptr;
    GameObject* box = nullptr;
};

void expect_near(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(TweenEase, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    struct Case {
        Ease ease;
        float at_half, lowest, highest;  // the value half way, and its range over the move
    };
    // Bounds and midpoints belong to the curves' formulas. The exponential one is 1 - 2^(-10t),
    // which half way is 1 - 1/32 = 0.96875.
    const Case cases[] = {
        {Ease::linear, 0.5f, 0.0f, 1.0f},
        {Ease::ease_out_bounce, 0.765625f, 0.0f, 1.0f},
        {Ease::spring, 1.0884f, 0.0f, 1.26f},
        {Ease::ease_out_expo, 0.96875f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ease_value(c.ease, 0.0f), 0.0f);
        // That formula alone gives about 0.999 at the end, so reaching exactly 1 needs its own
        // handling. A move would otherwise stop short of its target.
        EXPECT_FLOAT_EQ(ease_value(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(ease_value(c.ease, 0.5f), c.at_half, 1e-4f) << static_cast<int>(c.ease);
        // The starting values are reversed so that the samples replace them.
        float low = 1.0f, high = 0.0f;
        for (int i = 0; i <= 1000; ++i) {
            float v = ease_value(c.ease, i / 1000.0f);
            low = std::min(low, v), high = std::max(high, v);
        }
        EXPECT_GE(low, c.lowest - 1e-6f);
        EXPECT_LE(high, c.highest + 1e-6f);
    }
    EXPECT_GT(ease_value(Ease::spring, 0.4f), 1.1f) << "a spring overshoots its target";
    EXPECT_FLOAT_EQ(ease_value(Ease::linear, 2.0f), 1.0f) << "past the end stays at the end";
}

TEST_F(TweenTest, LinearMoveToLocalPositionRunsInGameTimeAndCallsItsCompletionOnce) {
    tween::move_to(*box, {{"position", Vec3(10.0f, 20.0f, 0.0f)},
                          {"islocal", true},
                          {"easeType", "linear"},
                          {"time", 1.0f},
                          {"oncomplete", "Done"}});
    expect_near(local(), Vec3(0.0f), "nothing moves before the first frame");
    frames(5);
    expect_near(local(), Vec3(5.0f, 10.0f, 0.0f), "half way after half the time");
    // Ten frames at full speed would finish the move, so standing still shows that it does not run
    // on real time.
    w.time().time_scale = 0.0f;
    frames(10);
    expect_near(local(), Vec3(5.0f, 10.0f, 0.0f), "still while the game is paused");
    w.time().time_scale = 0.5f;
    // Four frames at half speed add 0.2 s to the 0.5 s already run, so the move is 0.7 of the way.
    frames(4);
    expect_near(local(), Vec3(7.0f, 14.0f, 0.0f), "slowed with the game");
    EXPECT_EQ(completions(), 0);
    w.time().time_scale = 1.0f;
    frames(3);
    expect_near(local(), Vec3(10.0f, 20.0f, 0.0f), "at the target at the end");
    EXPECT_EQ(completions(), 1);
    // The component stays on the box after the move; only its running state ends.
    EXPECT_FALSE(box->get_component<Tween>()->running());
    frames(5);
    EXPECT_EQ(completions(), 1) << "the completion comes once";
    EXPECT_EQ(errors(), 0u);
}

TEST_F(TweenTest, WorldCoordinatesByDefaultAndOneCoordinateLeavesTheOthers) {
    box->transform().set_local_position({0.0f, 5.0f, 7.0f});
    // Without "islocal" the 150 is a world x, which under the parent at 100 is a local 50. The y
    // and z are not named and must survive.
    tween::move_to(*box, {{"x", 150.0f}, {"easeType", "linear"}, {"time", 0.4f}});
    frames(4);
    expect_near(box->transform().position(), Vec3(150.0f, 5.0f, 7.0f), "x is a world coordinate");
    expect_near(local(), Vec3(50.0f, 5.0f, 7.0f), "the parent's offset is taken off");
}

TEST_F(TweenTest, MoveFromJumpsToTheStartAndGoesBackToWhereTheObjectWas) {
    box->transform().set_local_position({1.0f, 2.0f, 3.0f});
    // The given value is the start and the present place is the end. Half way between y 300 and y
    // 2 is 151.
    tween::move_from(*box, {{"y", 300.0f}, {"easeType", "linear"}, {"time", 1.0f}});
    expect_near(box->transform().position(), Vec3(101.0f, 300.0f, 3.0f), "at the start at once");
    frames(5);
    expect_near(box->transform().position(), Vec3(101.0f, 151.0f, 3.0f), "half way back");
    frames(5);
    expect_near(local(), Vec3(1.0f, 2.0f, 3.0f), "back where it was");
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneWhoseCompletionNeverComes) {
    tween::move_to(*box, {{"position", Vec3(100.0f, 0.0f, 0.0f)},
                          {"islocal", true},
                          {"easeType", "linear"},
                          {"time", 1.0f},
                          {"oncomplete", "Done"}});
    frames(5);
    // The new move starts at (50, 0, 0), where the first one had got to, so half of its second
    // ends at (50, 25, 0).
    tween::move_to(*box, {{"position", Vec3(50.0f, 50.0f, 0.0f)}, {"islocal", true}, {"easeType", "linear"}, {"time", 1.0f}});
    EXPECT_EQ(box->get_components<Tween>().size(), 1u) << "one move per object";
    frames(5);
    expect_near(local(), Vec3(50.0f, 25.0f, 0.0f), "half way from where the first move had got to");
    frames(10);
    expect_near(local(), Vec3(50.0f, 50.0f, 0.0f), "the second move's target");
    // Enough frames have passed for the first move to have ended, so its completion was dropped
    // and not just late.
    EXPECT_EQ(completions(), 0);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsMoveQuietly) {
    tween::move_to(*box, {{"position", Vec3(9.0f)}, {"time", 1.0f}, {"oncomplete", "Done"}});
    frames(2);
    w.destroy(box);
    // These frames run well past the end of the one-second move. The box pointer is not used
    // again, because its object is gone.
    frames(20);
    EXPECT_EQ(completions(), 0);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(TweenTest, NoTimeEndsTheMoveOnItsFirstFrame) {
    // With zero seconds the elapsed share cannot be worked out by division, yet the move must
    // still reach its end and report once.
    tween::move_to(*box, {{"position", Vec3(4.0f, 0.0f, 0.0f)}, {"islocal", true}, {"time", 0.0f}, {"oncomplete", "Done"}});
    frames(1);
    expect_near(local(), Vec3(4.0f, 0.0f, 0.0f), "there after one frame");
    EXPECT_EQ(completions(), 1);
}

TEST_F(TweenTest, BadArgumentsAreLoggedAndLeftOut) {
    struct Case {
        TweenArgs args;
        const char* logged;
    };
    // Each row has one bad argument, either an unknown key or a known key with the wrong kind of
    // value.
    const Case cases[] = {
        {{{"positon", Vec3(1.0f)}}, "unknown argument \"positon\""},
        {{{"time", "fast"}}, "\"time\" takes seconds"},
        {{{"easeType", "wobble"}}, "\"easeType\" takes linear, spring, easeOutBounce or easeOutExpo"},
        {{{"islocal", 1.0f}}, "\"islocal\" takes true or false"},
        {{{"position", 3.0f}}, "\"position\" takes a position"},
        {{{"oncomplete", true}}, "\"oncomplete\" takes an operation name"},
    };
    for (const Case& c : cases) {
        log_clear();
        tween::move_to(*box, c.args);
        EXPECT_TRUE(log_contains(c.logged)) << c.logged;
        EXPECT_TRUE(log_contains("tween of 'Box'")) << c.logged;
    }
    // What is left still moves: the default time is 1 s.
    box->transform().set_local_position(Vec3(0.0f));
    // The unknown ease is dropped but the move is not. Ten frames are exactly the default second.
    tween::move_to(*box, {{"position", Vec3(1.0f, 0.0f, 0.0f)}, {"islocal", true}, {"easeType", "nope"}});
    frames(10);
    expect_near(local(), Vec3(1.0f, 0.0f, 0.0f), "moved with the default ease in the default time");
}

TEST_F(TweenTest, AnUnknownCompletionIsALoggedError) {
    // The name is looked up for the completion, not refused as a bad argument. The move ends in
    // the first frame, and the second shows that the error is not repeated.
    tween::move_to(*box, {{"position", Vec3(1.0f)}, {"time", 0.1f}, {"oncomplete", "Nowhere"}});
    frames(2);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(log_contains("Nowhere"));
}

}  // namespace
}  // namespace furrow
