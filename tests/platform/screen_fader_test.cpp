// The shared screen fader: queued cover, hold and uncover requests run one after another in
// scaled time, a zero-length request acts in the frame it is reached, and the queue stands still
// while the game is paused.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/screen_fader.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDt = 0.05f;

class ScreenFaderTest : public ::testing::Test {
protected:
    ScreenFaderTest() {
        w.load_scene("Empty");
        w.frame(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }
    World w{FURROW_TEST_FIXTURES "/goods"};
};

TEST_F(ScreenFaderTest, SharedFaderIsMadeOnceAndFoundAgain) {
    EXPECT_EQ(ScreenFader::find(), nullptr);
    ScreenFader& a = ScreenFader::shared();
    ScreenFader& b = ScreenFader::shared();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(ScreenFader::find(), &a);
    EXPECT_FLOAT_EQ(a.alpha(), 0.0f);
}

// Alpha sampled after each frame of 0.05 s, for a queue given as (kind, seconds) requests.
struct FadeCase {
    const char* name;
    std::vector<std::pair<char, float>> requests;  // 'i' fade in, 'p' pause, 'o' fade out
    std::vector<float> alphas;                       // after frame 1, 2, ...
};

class FadeQueue : public ScreenFaderTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeQueue, RunsRequestsInOrder) {
    ScreenFader& f = ScreenFader::shared();
    for (auto [kind, s] : GetParam().requests) {
        if (kind == 'i') f.fade_in(s);
        if (kind == 'p') f.pause(s);
        if (kind == 'o') f.fade_out(s);
    }
    for (std::size_t i = 0; i < GetParam().alphas.size(); ++i) {
        w.frame(kDt);
        EXPECT_NEAR(f.alpha(), GetParam().alphas[i], 1e-4f) << "after frame " << i + 1;
    }
    EXPECT_FALSE(f.busy());
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFader, FadeQueue,
    ::testing::Values(
        // The cart's pick: covered over 0.5 s, held 0.5 s, uncovered at once.
        FadeCase{"PickCover",
                 {{'i', 0.5f}, {'p', 0.5f}, {'o', 0.0f}},
                 {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,   // fading in
                  1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,   // hold, then out
                  0.0f}},
        // The cart's drop: covered at once, held 0.5 s, uncovered at once.
        FadeCase{"DropCut", {{'i', 0.0f}, {'p', 0.5f}, {'o', 0.0f}}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
        // An episode's start: covered at once, then the scene emerges over 0.2 s.
        FadeCase{"EmergeSlowly", {{'i', 0.01f}, {'o', 0.2f}}, {0.8f, 0.55f, 0.3f, 0.05f, 0.0f}},
        // A fade out from an uncovered screen stays uncovered; a following cover starts from 0.
        FadeCase{"OutThenIn", {{'o', 0.1f}, {'i', 0.1f}}, {0.0f, 0.0f, 0.5f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFaderTest, QueuedWhileFadingStartsFromWhereTheLastLeftOff) {
    ScreenFader& f = ScreenFader::shared();
    f.fade_in(0.2f);
    frames(2);  // half covered
    ASSERT_NEAR(f.alpha(), 0.5f, 1e-4f);
    f.fade_out(0.1f);  // waits for the cover to finish
    frames(2);
    EXPECT_NEAR(f.alpha(), 1.0f, 1e-4f);
    frames(1);
    EXPECT_NEAR(f.alpha(), 0.5f, 1e-4f);
    frames(1);
    EXPECT_NEAR(f.alpha(), 0.0f, 1e-4f);
}

TEST_F(ScreenFaderTest, StandsStillWhileTheGameIsPaused) {
    ScreenFader& f = ScreenFader::shared();
    f.fade_in(0.5f);
    frames(5);
    ASSERT_NEAR(f.alpha(), 0.5f, 1e-4f);
    w.time().time_scale = 0.0f;
    frames(40);
    EXPECT_NEAR(f.alpha(), 0.5f, 1e-4f);
    w.time().time_scale = 1.0f;
    frames(5);
    EXPECT_NEAR(f.alpha(), 1.0f, 1e-4f);
}

TEST_F(ScreenFaderTest, FramesOfASixtiethFinishAHalfSecondInThirtyFrames) {
    ScreenFader& f = ScreenFader::shared();
    f.fade_in(0.5f);
    f.fade_out(0.0f);
    for (int i = 0; i < 29; ++i) w.frame(1.0f / 60.0f);
    EXPECT_LT(f.alpha(), 1.0f);
    w.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(f.alpha(), 0.0f);  // the cover ended in frame 30 and the uncover ran at once
}

TEST_F(ScreenFaderTest, ClearDropsTheQueueAndKeepsTheCover) {
    ScreenFader& f = ScreenFader::shared();
    f.fade_in(0.0f);
    f.pause(1.0f);
    f.fade_out(1.0f);
    frames(1);
    f.clear();
    frames(40);
    EXPECT_FALSE(f.busy());
    EXPECT_FLOAT_EQ(f.alpha(), 1.0f);
}

TEST_F(ScreenFaderTest, GoesWithItsSceneAndANewSceneStartsUncovered) {
    ScreenFader::shared().fade_in(0.0f);
    ScreenFader::shared().pause(5.0f);
    frames(1);
    w.load_scene("Empty");
    frames(1);
    EXPECT_EQ(ScreenFader::find(), nullptr);
    EXPECT_FLOAT_EQ(ScreenFader::shared().alpha(), 0.0f);
}

}  // namespace
}  // namespace furrow
