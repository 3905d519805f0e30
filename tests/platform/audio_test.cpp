// Sound sources in the headless build: who may play, when a clip ends (in real time), one-shots,
// play on awake, stopping on disable, the volume the mixer will use, and wiring from buttons.

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio.hpp"
#include "platform/component_fields.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Checks AudioSource without listening to anything: play counts, playing flags, volumes and the
// log show what a source did. Each test starts with a fresh world and two clips of known length,
// makes sources through source(), and moves time on in frames of 1/60 s. Clips run on that frame
// time whatever the time scale is, so half a second is 30 frames. The last test takes its sources
// from a scene file and works them through button clicks.
constexpr float kFrame = 1.0f / 60.0f;

class Audio : public ::testing::Test {
protected:
    // Also called by hand inside tests that loop over cases, so it has to clear everything a
    // previous case left, the log included.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        // Destroys the old world first; assigning the new one directly would build it while the
        // old one is still alive.
        world_.reset();
        world_ = std::make_unique<World>(FURROW_TEST_FIXTURES "/ui_assets");
        set_clip_length("moo", 0.5f);
        set_clip_length("tune", 2.0f);
    }

    // A source on a new object, set up before it wakes.
    AudioSource& source(const std::string& clip, bool play_on_awake = false) {
        GameObject* o = world_->create("Speaker");
        o->set_active(false);
        auto* s = o->add_component<AudioSource>();
        s->clip = clip;
        s->play_on_awake = play_on_awake;
        // The source wakes here, so with play_on_awake its clip is already playing when the
        // reference is returned.
        o->set_active(true);
        return *s;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(kFrame);
    }

    std::unique_ptr<World> world_;
};

TEST_F(Audio, ADisabledOrInactiveSourceDoesNotPlay) {
    enum class Off { behaviour, object, parent };
    for (Off off : {Off::behaviour, Off::object, Off::parent}) {
        // Without a fresh log, the message from the first round would satisfy the check in the
        // later ones.
        SetUp();
        AudioSource& s = source("moo");
        if (off == Off::behaviour) s.set_enabled(false);
        if (off == Off::object) s.game_object().set_active(false);
        if (off == Off::parent) {
            GameObject* parent = world_->create("Box");
            // The source's own flag and its object's stay on here; only the inactive parent keeps
            // it from playing.
            s.transform().set_parent(&parent->transform());
            parent->set_active(false);
        }
        s.play();
        s.play_one_shot("moo");
        // True means that the method was found and called, not that the sound started.
        EXPECT_TRUE(call_method(s, "Play"));
        EXPECT_FALSE(s.is_playing());
        EXPECT_EQ(s.plays(), 0);
        EXPECT_EQ(s.one_shots(), 0);
        EXPECT_TRUE(log_contains("Can not play a disabled audio source"));
    }
}

TEST_F(Audio, ClipsEndAfterTheirLengthInRealTime) {
    struct Case {
        const char* clip;
        float pitch;
        bool loop;
        // Chosen a little to either side of the clip's end. At pitch 2, moo lasts 0.25 s or 15
        // frames, so it is tested at 14 and 16; tune ends at 120 and is tested at 100 and 125.
        int frames;
        bool playing;
    };
    // moo lasts 0.5 s: 30 frames at 1/60 s.
    const Case cases[] = {
        {"moo", 1.0f, false, 28, true}, {"moo", 1.0f, false, 32, false}, {"moo", 2.0f, false, 14, true},
        {"moo", 2.0f, false, 16, false}, {"moo", 1.0f, true, 200, true},  {"tune", 1.0f, false, 100, true},
        {"tune", 1.0f, false, 125, false}, {"", 1.0f, true, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world_->time().time_scale = 0.0001f;  // sound ignores the time scale
        AudioSource& s = source(c.clip);
        s.pitch = c.pitch;
        s.loop = c.loop;
        s.play();
        frames(c.frames);
        EXPECT_EQ(s.is_playing(), c.playing) << c.clip << " pitch " << c.pitch << " loop " << c.loop << " after "
                                             << c.frames << " frames";
        // Counts starts, not rounds: the looping moo passes its end six times in 200 frames and
        // still counts one.
        EXPECT_EQ(s.plays(), 1);
    }
}

TEST_F(Audio, PlayStartsOverAndPauseHolds) {
    AudioSource& s = source("moo");
    s.play();
    frames(20);
    s.play();  // from the beginning again: 20 more frames are not the end
    frames(20);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.plays(), 2);

    s.pause();
    frames(60);
    // A paused source does not count as playing; is_paused is what tells it from a stopped one.
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(s.is_paused());
    s.unpause();
    EXPECT_TRUE(s.is_playing());
    // 20 of the 30 frames were used before the pause and the 60 paused ones do not count, so 10
    // remain and 12 more pass the end.
    frames(12);
    EXPECT_FALSE(s.is_playing()) << "it went on from where it paused";
}

TEST_F(Audio, OneShotsCountAndPlayOverTheClip) {
    AudioSource& s = source("tune");
    s.play();
    s.play_one_shot("moo");
    s.play_one_shot("moo", 0.5f);
    s.play_one_shot("");  // nothing to hear, still counted
    EXPECT_EQ(s.one_shots(), 3);
    EXPECT_EQ(s.plays(), 1);
    ASSERT_EQ(s.playing_one_shots().size(), 2u);
    EXPECT_FLOAT_EQ(s.playing_one_shots()[1].volume_scale, 0.5f);
    // 40 frames are about 0.67 s: past the 0.5 s of the one-shots but well inside the 2 s tune.
    // Ended one-shots leave the playing list, while their count stays.
    frames(40);
    EXPECT_TRUE(s.playing_one_shots().empty());
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.one_shots(), 3);
}

TEST_F(Audio, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    AudioSource& radio = source("tune", true);
    EXPECT_TRUE(radio.is_playing());
    EXPECT_EQ(radio.plays(), 1);

    radio.play_one_shot("moo");
    // Disabling stops the clip and its one-shots together.
    radio.set_enabled(false);
    EXPECT_FALSE(radio.is_playing());
    EXPECT_TRUE(radio.playing_one_shots().empty());
    radio.set_enabled(true);  // wakes again
    EXPECT_TRUE(radio.is_playing());
    // Enabling starts the clip again through play on awake, which counts as a second play.
    EXPECT_EQ(radio.plays(), 2);

    AudioSource& quiet = source("moo");
    EXPECT_FALSE(quiet.is_playing());
    quiet.play();
    quiet.game_object().set_active(false);
    EXPECT_FALSE(quiet.is_playing());
    quiet.game_object().set_active(true);
    EXPECT_FALSE(quiet.is_playing()) << "no play on awake";
}

TEST_F(Audio, EffectiveVolumeIsVolumeTimesMasterAndSilentWhenMuted) {
    AudioSource& s = source("moo");
    s.set_volume(0.5f);
    world_->device().master_volume = 0.8f;
    EXPECT_FLOAT_EQ(effective_volume(s), 0.4f);
    s.volume = 4.0f;  // written directly, as a behaviour may
    // The 4 counts as 1 when the volume is worked out, so the result is 1 x 0.8.
    EXPECT_FLOAT_EQ(effective_volume(s), 0.8f);
    s.mute = true;
    EXPECT_FLOAT_EQ(effective_volume(s), 0.0f);
    auto none = [](std::string_view) -> GameObject* { return nullptr; };
    // Writing through the field clamps the stored value itself, so -2 becomes 0, while a direct
    // assignment relies on effective_volume to limit it.
    EXPECT_EQ(write_field(s, "volume", -2, none), "");
    EXPECT_FLOAT_EQ(s.volume, 0.0f);
}

TEST_F(Audio, SceneSourcesPlayFromButtonsAndWakeWithTheScene) {
    world_->load_scene("ui_audio");
    // The requested scene loads during this frame; its objects can be looked up only afterwards.
    frames(1);
    auto* speaker = world_->find("Speaker")->get_component<AudioSource>();
    auto* radio = world_->find("Radio")->get_component<AudioSource>();
    ASSERT_TRUE(speaker && radio);
    EXPECT_FLOAT_EQ(speaker->volume, 1.0f) << "the scene's 3 is kept in range";
    EXPECT_TRUE(radio->is_playing()) << "play on awake";
    EXPECT_FALSE(speaker->is_playing());

    EXPECT_EQ(ui_click(*world_->find("Canvas/Honk")), "");
    EXPECT_TRUE(speaker->is_playing());
    EXPECT_EQ(ui_click(*world_->find("Canvas/Hush")), "");
    EXPECT_FALSE(radio->is_playing());
}

}  // namespace
}  // namespace furrow
