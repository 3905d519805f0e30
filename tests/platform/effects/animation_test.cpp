// Legacy animation in a tiny scene: clips that end or loop, playing by name, cross-fade weights
// over the fade time, speed, and the operations scene buttons call.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/effects/animation.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Checks the Animation component by stepping a small world at 60 frames a second and reading each
// clip's time, weight and playing state. Clips are given as text: a name, a length in seconds and
// an optional wrap mode. Play gives one clip full weight and stops the others, while a cross-fade
// keeps both running and shifts the weight between them until the old one stops. Both clip times
// and fades follow the world's scaled time.
constexpr float kFrame = 1.0f / 60.0f;

class AnimationTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again for each one, so no clip, weight or log line
    // carries over.
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        world_.reset();
        world_ = std::make_unique<World>();
    }

    // A barrier pole with its clips, not playing anything yet.
    Animation& pole(std::vector<std::string> clips = {"PoleUp:1", "PoleDown:1", "Blinko:0.5:loop"}) {
        GameObject* o = world_->create("pole");
        auto* a = o->add_component<Animation>();
        // The list is filled after the component was added to an active object, so nothing has
        // started by itself. A test of automatic playing has to fill it while the object is
        // inactive.
        a->clips = std::move(clips);
        return *a;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(kFrame);
    }

    // Gives -1 for a clip the component does not know, which cannot be mistaken for the weight 0
    // of a clip that has faded out.
    float weight(const Animation& a, const char* clip) {
        const Animation::ClipState* s = a.state(clip);
        return s ? s->weight : -1.0f;
    }

    std::unique_ptr<World> world_;
};

TEST_F(AnimationTest, ClipsEndOrLoopByTheirWrapMode) {
    struct Case {
        const char* clip;
        const char* wrap_mode;  // the component's default
        float speed;
        int frames;
        bool playing;
        // Seconds into the clip, with speed applied: 90 frames at speed 0.5 give 0.75. A loop
        // keeps the remainder, so 75 frames of a 1 s clip give 0.25, and a clip that has ended
        // reads 0.
        float time;
    };
    const Case cases[] = {
        {"Open:1", "once", 1.0f, 59, true, 59.0f / 60.0f},
        {"Open:1", "once", 1.0f, 60, false, 0.0f},
        {"Open:1", "loop", 1.0f, 75, true, 0.25f},
        {"Open:1:once", "loop", 1.0f, 60, false, 0.0f},  // the clip's own mode wins
        {"Open:1:loop", "once", 1.0f, 90, true, 0.5f},
        {"Open:1", "once", 2.0f, 30, false, 0.0f},
        {"Open:1", "once", 0.5f, 90, true, 0.75f},
    };
    for (const Case& c : cases) {
        SetUp();
        Animation& a = pole({c.clip});
        a.wrap_mode = c.wrap_mode;
        a.speed = c.speed;
        a.play("Open");
        frames(c.frames);
        std::string what = std::string(c.clip) + " " + c.wrap_mode + " x" + std::to_string(c.speed);
        EXPECT_EQ(a.is_playing("Open"), c.playing) << what;
        EXPECT_NEAR(a.state("Open")->time, c.time, 1e-4f) << what;
    }
}

TEST_F(AnimationTest, PlayStopsTheOthersAndDoesNotRewindItself) {
    Animation& a = pole();
    a.play("PoleUp");
    frames(30);
    a.play("PoleUp");
    // 30 frames are 0.5 s; a rewind by the second play would show 0 here.
    EXPECT_NEAR(a.state("PoleUp")->time, 0.5f, 1e-4f);
    a.play("PoleDown");
    EXPECT_FALSE(a.is_playing("PoleUp"));
    EXPECT_TRUE(a.is_playing("PoleDown"));
    EXPECT_FLOAT_EQ(weight(a, "PoleDown"), 1.0f);
    EXPECT_EQ(a.current_clip(), "PoleDown");
    // An unknown name is only logged. The clip that was playing goes on and stays the current one.
    a.play("Missing");
    EXPECT_TRUE(log_contains("The animation state Missing could not be played because it couldn't be found!"));
    EXPECT_EQ(a.current_clip(), "PoleDown");
    EXPECT_TRUE(a.is_playing("PoleDown"));
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverTheFade) {
    struct Case {
        float fade;
        int half_frames;  // frames in half the fade at 60 per second
    };
    const Case cases[] = {{0.3f, 9}, {0.5f, 15}, {0.2f, 6}};
    for (const Case& c : cases) {
        SetUp();
        // At 10 s each, neither clip can reach its end during a fade, so a clip that stops was
        // stopped by the fade.
        Animation& a = pole({"Idle:10:loop", "PoleUp:10"});
        a.play("Idle");
        // Puts Idle ahead by 10 frames, so the time checked below shows that the new clip starts
        // from 0 and does not take over the old one's position.
        frames(10);
        a.cross_fade("PoleUp", c.fade);
        // The new clip is the current one as soon as the fade begins, before it has gained any
        // weight.
        EXPECT_EQ(a.current_clip(), "PoleUp");
        EXPECT_TRUE(a.is_playing("PoleUp"));
        frames(c.half_frames);
        // The weights move evenly with time: a 0.3 s fade takes 18 frames, so after 9 each clip
        // has half.
        EXPECT_NEAR(weight(a, "PoleUp"), 0.5f, 1e-4f) << c.fade;
        EXPECT_NEAR(weight(a, "Idle"), 0.5f, 1e-4f) << c.fade;
        EXPECT_TRUE(a.is_playing("Idle")) << "a clip fading out still plays";
        EXPECT_NEAR(a.state("PoleUp")->time, c.half_frames / 60.0f, 1e-4f) << "the new clip starts from 0";
        frames(c.half_frames);
        EXPECT_FLOAT_EQ(weight(a, "PoleUp"), 1.0f) << c.fade;
        EXPECT_FALSE(a.is_playing("Idle")) << c.fade << ": faded out, it stops";
        EXPECT_FLOAT_EQ(weight(a, "Idle"), 0.0f);
    }
}

TEST_F(AnimationTest, CrossFadeToAPlayingClipGoesOnAndNoFadeIsPlay) {
    Animation& a = pole();
    a.play("PoleUp");
    frames(30);
    // Fading to the clip that already plays alone neither rewinds it nor lowers its weight.
    a.cross_fade("PoleUp");
    EXPECT_NEAR(a.state("PoleUp")->time, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(weight(a, "PoleUp"), 1.0f);
    // With a fade of 0 the change is complete within the call; no frame is needed for the old clip
    // to stop.
    a.cross_fade("PoleDown", 0.0f);
    EXPECT_FALSE(a.is_playing("PoleUp"));
    EXPECT_FLOAT_EQ(weight(a, "PoleDown"), 1.0f);
}

TEST_F(AnimationTest, PlayAutomaticallyAndTheButtonOperations) {
    GameObject* o = world_->create("Total Earning Text");
    o->set_active(false);
    auto* a = o->add_component<Animation>();
    a->clips = {"Blinko:0.5:loop", "Idle:1"};
    a->clip = "Idle";
    // Waking the object starts the clip named in the clip field, which is why both fields are set
    // while it is inactive.
    o->set_active(true);
    EXPECT_TRUE(a->is_playing("Idle"));
    EXPECT_TRUE(call_method(*a, "CrossFade", std::string("Blinko")));
    frames(18);  // the default fade of 0.3 s
    EXPECT_FALSE(a->is_playing("Idle"));
    EXPECT_TRUE(a->is_playing("Blinko"));
    EXPECT_TRUE(call_method(*a, "Stop"));
    EXPECT_FALSE(a->is_playing());
    EXPECT_TRUE(call_method(*a, "Play", std::string("Idle")));
    EXPECT_TRUE(a->is_playing("Idle"));
}

TEST_F(AnimationTest, ChangedClipListsKeepWhatStillPlays) {
    Animation& a = pole();
    a.play("Blinko");
    frames(15);
    // The new list counts from the next query, without a frame in between. Blinko is in both lists
    // and keeps its 15 frames, or 0.25 s; PoleUp is gone, and the entry without a length is logged
    // and skipped.
    a.clips = {"Blinko:0.5:loop", "Flash:0.2", "Bad"};
    EXPECT_TRUE(a.is_playing("Blinko"));
    EXPECT_NEAR(a.state("Blinko")->time, 0.25f, 1e-4f);
    EXPECT_TRUE(a.has_clip("Flash"));
    EXPECT_FALSE(a.has_clip("PoleUp"));
    EXPECT_TRUE(log_contains("cannot read the clip \"Bad\""));
}

TEST_F(AnimationTest, TimeScaleZeroHoldsTheFade) {
    Animation& a = pole();
    a.play("PoleUp");
    a.cross_fade("PoleDown", 0.5f);
    // Half of the 0.5 s fade, which takes 30 frames, so each clip has a weight of 0.5 when time
    // stops.
    frames(15);
    world_->time().time_scale = 0.0f;
    // Twice as many frames as the whole fade needs, so any progress at scale 0 would have finished
    // it.
    frames(60);
    EXPECT_NEAR(weight(a, "PoleDown"), 0.5f, 1e-4f);
    EXPECT_TRUE(a.is_playing("PoleUp"));
}

}  // namespace
}  // namespace furrow
