// The mixer against the audio model: a sound keeps playing across updates without restarting,
// a new play starts over, stopped sounds fade out, loudness follows volume and the master volume,
// and a loud pile of sounds never leaves full scale.

#include "app/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game_clips.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Renders sound into buffers without an audio device and judges it by samples, peaks and voice
// counts. A test starts an AudioSource in a World, passes sounding(world) to the mixer's update(),
// which brings the voices in line with the model, and then calls mix(), which produces samples and
// moves the voices on. A change to a source is therefore heard only after another update(), and
// fades and short clips run out only while mixing. At this rate 400 frames are 0.05 s.
constexpr int kRate = 8000;

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        register_game_clip_lengths();
    }
    // Each call makes a further object owned by the world. The source is returned silent, so the
    // test decides when it plays.
    AudioSource& source(const std::string& clip, bool loop) {
        auto* s = world.create("Speaker")->add_component<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return *s;
    }
    // A frame is two interleaved floats, so 400 frames fill 800. Tests also call this just to let
    // the mixer's time pass and drop the result.
    std::vector<float> mix(AudioMixer& m, int frames) {
        std::vector<float> out(static_cast<std::size_t>(2 * frames));
        m.mix(out.data(), frames);
        return out;
    }
    static float peak(const std::vector<float>& v) {
        float p = 0.0f;
        for (float x : v) p = std::max(p, std::fabs(x));
        return p;
    }
    World world;
};

// One mixer renders 4000 frames in one go, the other 10 pieces of 400 with an update after each.
// Equal samples mean that an update neither restarts nor skips a sound.
TEST_F(AudioMixerTest, ASoundUpdatedEveryFramePlaysOnAsIfNeverInterrupted) {
    AudioSource& engine = source("engine", true);
    engine.play();
    AudioMixer whole(kRate), chunked(kRate);
    whole.update(sounding(world));
    std::vector<float> expected = mix(whole, 4000);
    std::vector<float> got;
    chunked.update(sounding(world));
    for (int k = 0; k < 10; ++k) {
        std::vector<float> part = mix(chunked, 400);
        got.insert(got.end(), part.begin(), part.end());
        // 400 frames at 8000 per second are 0.05 s; a different step would let the model's play
        // position drift from the mixer's.
        world.frame(0.05f);  // the model moves on by the same time
        chunked.update(sounding(world));
        EXPECT_EQ(chunked.voice_count(), 1u);
    }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_FLOAT_EQ(got[i], expected[i]) << "sample " << i;
}

TEST_F(AudioMixerTest, PlayingAgainStartsOverAndAStoppedSoundFadesOut) {
    AudioSource& music = source("menu_music", true);
    music.play();
    AudioMixer m(kRate);
    m.update(sounding(world));
    mix(m, 2000);
    music.play();  // from the beginning: a new voice, the old one fades
    m.update(sounding(world));
    EXPECT_EQ(m.voice_count(), 2u);
    // 800 frames are 0.1 s, enough for the replaced voice to finish fading and be dropped.
    mix(m, 800);
    EXPECT_EQ(m.voice_count(), 1u);
    music.stop();
    m.update(sounding(world));
    std::vector<float> tail = mix(m, 800);
    EXPECT_EQ(m.voice_count(), 0u);
    // With interleaved channels, size - 2 is the first channel of the last frame.
    EXPECT_LT(std::fabs(tail[tail.size() - 2]), 1e-3f);
    // Three successive frames of one channel are summed, so a single sample at a zero crossing
    // cannot pass for silence.
    EXPECT_GT(std::fabs(tail[0]) + std::fabs(tail[2]) + std::fabs(tail[4]), 0.0f) << "a fade, not a cut";
}

TEST_F(AudioMixerTest, OneShotsPlayOverTheClipAndEndByThemselves) {
    AudioSource& s = source("engine", true);
    s.play();
    s.play_one_shot("ui_click");
    s.play_one_shot("ui_click");
    AudioMixer m(kRate);
    m.update(sounding(world));
    // The looping clip and two clicks: the same one-shot played twice gets two voices.
    EXPECT_EQ(m.voice_count(), 3u);
    mix(m, kRate / 5);  // the click lasts 0.08 s
    EXPECT_EQ(m.voice_count(), 1u);
}

TEST_F(AudioMixerTest, LoudnessFollowsVolumeMuteAndTheMasterVolume) {
    struct Case {
        float volume, master;
        bool mute;
        float loudness;  // relative to full volume
    } cases[] = {{1, 1, false, 1}, {0.5f, 1, false, 0.5f}, {1, 0.25f, false, 0.25f}, {1, 1, true, 0}, {0, 1, false, 0}};
    float full = 0.0f;
    for (const Case& c : cases) {
        // A fresh world and mixer per case keep the earlier volume, mute and voices out of the
        // next measurement.
        World w;
        auto* s = w.create("Speaker")->add_component<AudioSource>();
        s->clip = "engine";
        s->loop = true;
        s->set_volume(c.volume);
        s->mute = c.mute;
        w.device().master_volume = c.master;
        s->play();
        AudioMixer m(kRate);
        m.update(sounding(w));
        float p = peak(mix(m, 2000));
        // The full-volume row must come first, as its peak is the yardstick: volume 0.5 then has
        // to give half of it, within 0.02.
        if (full == 0.0f) full = p;
        EXPECT_NEAR(p, full * c.loudness, 0.02f) << c.volume << " " << c.master << " " << c.mute;
    }
}

TEST_F(AudioMixerTest, ManyLoudSoundsAtOnceStayWithinFullScale) {
    // Six looping sounds of each clip, started together, so that their sum is loud.
    for (int i = 0; i < 12; ++i) source(i % 2 ? "win" : "engine", true).play();
    AudioMixer m(kRate);
    m.update(sounding(world));
    std::vector<float> out = mix(m, 4000);
    EXPECT_LE(peak(out), 1.0f);
    // The lower bound rules out meeting the limit by making the whole mix quiet.
    EXPECT_GT(peak(out), 0.9f);
}

TEST_F(AudioMixerTest, AnUnknownClipPlaysTheSoftClick) {
    source("no_such_clip", false).play();
    AudioMixer m(kRate);
    m.update(sounding(world));
    EXPECT_GT(peak(mix(m, 200)), 0.05f);
    // 200 + 800 frames make 0.125 s in all, past the end of a 0.08 s click.
    mix(m, kRate / 10);
    EXPECT_EQ(m.voice_count(), 0u) << "the click is short";
}

}  // namespace
}  // namespace furrow
