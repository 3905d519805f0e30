// The screenshot camera: numbered captures that go on from the store, a capture every frame
// interval of game time while recording (strictly past it), the pause key and a capture taken
// while paused, stopping a recording, a prefix that would leave the folder, and the fly camera's
// moves, pitch limit and zoom limit.

#include "frontend/screen_shot_script.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

class ScreenShotTest : public ::testing::Test {
protected:
    ScreenShotTest() {
        register_game_types();
        log_set_echo(false);
        log_clear();
    }
    void build(float dt = 1.0f / 60.0f) {
        dt_ = dt;
        camera = w.create("Camera");
        shot = camera->add_component<ScreenShotScript>();
        frame();
    }
    void frame() { w.frame(dt_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// A key pressed and let go between two frames, as a quick tap arrives.
    void tap(const char* key) {
        w.input().key_event(key, true);
        w.input().key_event(key, false);
    }
    static std::vector<std::string> captures() {
        std::vector<std::string> out;
        for (const LogLine& l : log_lines())
            if (l.text.starts_with("screen capture: ")) out.push_back(l.text.substr(16));
        return out;
    }

    World w;
    float dt_ = 1.0f / 60.0f;
    GameObject* camera = nullptr;
    ScreenShotScript* shot = nullptr;
};

TEST_F(ScreenShotTest, CapturesAreNumberedFromOneAndGoOnFromTheStore) {
    build();
    shot->TakeScreenShot();
    EXPECT_EQ(captures(), std::vector<std::string>{"Image 1.png"});
    EXPECT_EQ(w.prefs().get_int(kImageName, 0), 1);
    EXPECT_TRUE(log_contains("Taking Screen Shot"));
    EXPECT_TRUE(log_contains("Done Screen Shot Capture"));

    World later;  // a new run on the same store
    later.prefs().set_int(kImageName, 7);
    ScreenShotScript* again = later.create("Camera")->add_component<ScreenShotScript>();
    later.frame(dt_);
    log_clear();
    again->TakeScreenShot();
    EXPECT_EQ(captures(), std::vector<std::string>{"Image 8.png"});

    World last;  // a store at the largest number starts again from 1
    last.prefs().set_int(kImageName, std::numeric_limits<int>::max());
    ScreenShotScript* wrapped = last.create("Camera")->add_component<ScreenShotScript>();
    last.frame(dt_);
    log_clear();
    wrapped->TakeScreenShot();
    EXPECT_EQ(captures(), std::vector<std::string>{"Image 1.png"});
    EXPECT_EQ(last.prefs().get_int(kImageName, 0), 1);
}

TEST_F(ScreenShotTest, TheFKeyIsSeenByTheFrameAndByEachPhysicsStep) {
    build(0.02f);  // one physics step a frame
    tap("F");
    frame();
    EXPECT_EQ(captures(), (std::vector<std::string>{"Image 1.png", "Image 2.png"}));
}

TEST_F(ScreenShotTest, RecordingCapturesOnceStrictlyPastEachFrameInterval) {
    build(1.0f / 16.0f);  // frames of 1/16 s: two make 1/8 s exactly
    shot->VideoRecordingFPS = 8.0f;
    tap("I");
    frame();  // the release starts the recording
    ASSERT_TRUE(shot->TakingScreenShots);
    log_clear();
    std::vector<int> captured_at;
    for (int f = 1; f <= 12; ++f) {
        std::size_t before = captures().size();
        frame();
        if (captures().size() > before) captured_at.push_back(f);
    }
    // 1/16 s in the frame that starts it, exactly 1/8 s in the next (no capture), then past it: a
    // capture, and the frame after the capture runs at a standstill before time goes on.
    ASSERT_FALSE(captured_at.empty());
    EXPECT_EQ(captured_at.front(), 2);
    for (std::size_t i = 1; i < captured_at.size(); ++i) EXPECT_EQ(captured_at[i] - captured_at[i - 1], 4);
    EXPECT_TRUE(log_contains("Out of Screen Shot"));
    tap("O");
    frames(5);
    std::size_t after = captures().size();
    frames(20);
    EXPECT_EQ(captures().size(), after) << "O ends the recording";
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f);
}

TEST_F(ScreenShotTest, ACaptureWhilePausedPutsTimeBackButKeepsThePausedFlag) {
    build();
    tap("P");
    frame();
    EXPECT_TRUE(shot->paused);
    EXPECT_FLOAT_EQ(w.time().time_scale, 0.0f);
    EXPECT_TRUE(log_contains("Pause"));
    tap("F");
    frame();
    EXPECT_EQ(captures(), std::vector<std::string>{"Image 1.png"});
    EXPECT_FALSE(shot->inScreenShot);
    EXPECT_FLOAT_EQ(w.time().time_scale, 1.0f) << "time runs again from the next frame";
    double t = w.time().time;
    frame();
    EXPECT_GT(w.time().time, t);
    EXPECT_TRUE(shot->paused) << "only P clears it";
    log_clear();
    tap("P");
    frame();
    EXPECT_TRUE(log_contains("Resume"));
    EXPECT_FALSE(shot->paused);
}

TEST_F(ScreenShotTest, APrefixThatWouldLeaveTheFolderIsRefused) {
    build();
    shot->ImagePrefix = "../../outside/Image ";
    shot->TakeScreenShot();
    EXPECT_TRUE(captures().empty());
    EXPECT_TRUE(log_contains("screen capture refused"));
}

TEST_F(ScreenShotTest, TheMultiplierIsClampedWithOneWarning) {
    build();
    w.capture().set_renderer(8192);  // 1280x720 fits six times
    shot->resolutionX = 40;
    shot->TakeScreenShot();
    shot->TakeScreenShot();
    auto requests = w.capture().take_requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].multiplier, 6);
    EXPECT_EQ(requests[1].file_name, "Image 2.png");
    std::size_t warnings = 0;
    for (const LogLine& l : log_lines()) warnings += l.level == LogLevel::warning;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(ScreenShotTest, TheFlyCameraMovesTurnsWithinItsPitchAndZoomsWithinMaxZoom) {
    build(0.1f);
    shot->AllowMovement = true;
    w.input().key_event("W", true);
    frame();
    EXPECT_NEAR(camera->transform().position().z, 20.0f * 0.1f, 1e-4f) << "forward at MoveSpeed";
    w.input().key_event("W", false);
    w.input().set_axis("Mouse Y", 10.0f);  // 150 degrees asked, 60 allowed
    frame();
    EXPECT_FLOAT_EQ(shot->rotationY, 60.0f);
    EXPECT_NEAR(camera->transform().local_euler_angles().x, 300.0f, 1e-3f);
    w.input().set_axis("Mouse Y", 0.0f);

    shot->MaxZoom = 5.0f;
    shot->ZoomAmount = 5.0f;
    Vec3 before = camera->transform().position();
    w.input().set_axis("Mouse ScrollWheel", 1.0f);
    frame();
    EXPECT_NEAR(glm::length(camera->transform().position() - before), 0.0f, 1e-4f) << "no further at MaxZoom";
    EXPECT_FLOAT_EQ(shot->ZoomAmount, 5.0f);
    w.input().set_axis("Mouse ScrollWheel", -1.0f);
    frame();
    EXPECT_NEAR(glm::length(camera->transform().position() - before), 10.0f, 1e-3f) << "back by ZoomSpeed";
    EXPECT_FLOAT_EQ(shot->ZoomAmount, 4.0f);
    EXPECT_TRUE(log_contains("Zoom Value -1"));
}

}  // namespace
}  // namespace furrow
