// The procedural clips: the lengths the audio model is given, samples that never clip, one-shots
// that start and end at silence, loops without a seam, and the soft click for unknown names.

#include "app/game_clips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio.hpp"

namespace furrow {
namespace {

class GameClips : public ::testing::TestWithParam<int> {};

TEST_P(GameClips, EveryClipHasItsLengthAndStaysInRange) {
    const int rate = GetParam();
    for (const GameClip& c : game_clips()) {
        std::vector<float> s = synthesise_clip(c.name, rate);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.seconds * rate))) << c.name;
        float peak = 0.0f;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << c.name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 0.9f) << c.name << " leaves no headroom for the mix";
        EXPECT_GE(peak, 0.1f) << c.name << " is (nearly) silent";
        float biggest_step = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i) biggest_step = std::max(biggest_step, std::fabs(s[i] - s[i - 1]));
        if (c.loops) {
            // Round the seam, the wave moves no more than it does anywhere inside.
            EXPECT_LE(std::fabs(s.front() - s.back()), biggest_step * 1.5f + 1e-4f) << c.name << " clicks at its seam";
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.01f) << c.name << " starts with a click";
            EXPECT_LT(std::fabs(s.back()), 0.01f) << c.name << " ends with a click";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, GameClips, ::testing::Values(22050, 44100, 48000));

TEST(GameClipLengths, TheAudioModelKnowsEveryClipsLength) {
    register_game_clip_lengths();
    for (const GameClip& c : game_clips()) EXPECT_FLOAT_EQ(clip_length(std::string(c.name)), c.seconds) << c.name;
    for (std::string_view looped : {"engine", "water", "farm_ambience", "menu_music", "level_music"}) {
        auto clips = game_clips();
        auto it = std::find_if(clips.begin(), clips.end(), [&](const GameClip& c) { return c.name == looped; });
        ASSERT_NE(it, clips.end()) << looped;
        EXPECT_TRUE(it->loops) << looped;
    }
}

TEST(GameClipLengths, AnUnknownNameSoundsLikeTheSoftClickAndTheSameNameTheSameEveryTime) {
    EXPECT_EQ(synthesise_clip("no_such_clip", 22050), synthesise_clip(kFallbackClip, 22050));
    EXPECT_EQ(synthesise_clip("win", 22050), synthesise_clip("win", 22050));
    EXPECT_NE(synthesise_clip("win", 22050), synthesise_clip("fail", 22050));
}

}  // namespace
}  // namespace furrow
