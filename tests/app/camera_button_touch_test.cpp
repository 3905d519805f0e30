// A finger on the driving HUD, through the desktop's pointer input on the laid-out screen: once
// the player drives, a tap on the camera button changes the follow camera's view, one view a tap,
// on the reference screen and on wide and squarer phone screens alike; in every level driven with
// the follow camera and with each of the episodes' vehicles. This catches a button that another
// widget covers, that lies off screen or that reaches no camera, which a click on the object
// itself would not all catch.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/pointer_input.hpp"
#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "levels/ui_handler.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"
#include "render/view/ui_hit_test.hpp"
#include "render/view/ui_layout.hpp"
#include "vehicles/riding_button_handling.hpp"

namespace furrow {
namespace {

class CameraButtonTouch : public SceneFixture {
protected:
    /// Taps `button` on each screen shape and checks that each tap moves `camera` on one view.
    void taps_change_the_view(GameObject& button, const VehicleFollowCamera& camera) {
        ASSERT_TRUE(button.active_in_hierarchy());
        const int start = camera.mode;
        int taps = 0;
        for (auto [width, height] :
             {std::pair{1280.0f, 720.0f}, std::pair{2400.0f, 1080.0f}, std::pair{1024.0f, 768.0f}}) {
            ASSERT_TRUE(tap(button, width, height)) << width << "x" << height;
            ++taps;
            EXPECT_EQ(camera.mode, (start + taps) % 3) << width << "x" << height;
        }
    }

private:
    /// One tap at the button's centre on a window of this size; a failure when it lands elsewhere.
    ::testing::AssertionResult tap(GameObject& button, float width, float height) {
        UiLayout layout = lay_out_ui(w, width, height);
        const LaidOutWidget* place = layout.find(button);
        if (!place) return ::testing::AssertionFailure() << "the button is not laid out";
        Vec2 centre = place->transform.apply(place->rect.centre());
        if (!layout.screen.contains(centre)) return ::testing::AssertionFailure() << "the button is off screen";
        UiHit hit = hit_test(layout, centre);
        if (hit.target != &button)
            return ::testing::AssertionFailure()
                   << "the tap lands on " << (hit.caught ? hit.caught->name() : "nothing");
        input.down(layout, 0, centre, nullptr);
        input.up(0, centre, nullptr);
        w.frame(kDisplayFrame);
        return ::testing::AssertionSuccess();
    }

    PointerInput input;
};

// ---- the levels ---------------------------------------------------------------------------------

struct LevelCase {
    int level;
    const char* riding;  // the farmer's way in, under the level's group; null when play starts in the machine
};

class LevelCameraButtonTouch : public ::testing::Test,
                               public CameraButtonTouch,
                               public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelCameraButtonTouch, ATapChangesTheViewOnEveryScreenShape) {
    const LevelCase& c = GetParam();
    const std::string group = "Levels/Level" + std::to_string(c.level);
    w.prefs().set_int(kLevelNo, c.level);
    w.prefs().set_int(kUnLocked, 12);
    load("MainGameplay");
    advance(2.0);
    component<UIHandler>("Canvas").ResumeButtonPressed();  // the start-up help
    if (c.riding) {
        component<RidingButtonHandling>(group + "/" + c.riding).MachineEnabvlingComponent(nullptr);
        advance(1.2);  // the farmer climbs in and the driving HUD comes up
    }
    taps_change_the_view(object(group + "/DrivingHUD/CameraButton"),
                         component<VehicleFollowCamera>(group + "/Main Camera"));
}

// Every level driven with the follow camera (level 7 plays level 0's group).
INSTANTIATE_TEST_SUITE_P(Levels, LevelCameraButtonTouch,
                         ::testing::Values(LevelCase{0, "Harvester/HarvesterRiding"},
                                           LevelCase{1, "Tractor/TractorRiding"}, LevelCase{3, "Tractor/TractorRiding"},
                                           LevelCase{5, "Tractor/TractorRiding"}, LevelCase{6, "Tractor/TractorRiding"},
                                           LevelCase{8, nullptr}, LevelCase{9, nullptr},
                                           LevelCase{10, "Tractor/TractorRiding"},
                                           LevelCase{11, "Tractor/TractorRiding"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---- the episodes -------------------------------------------------------------------------------

struct EpisodeCase {
    const char* scene;
    int vehicle;          // the garage's choice
    const char* camera;   // the scene's follow camera
    const char* driving;  // what taking the vehicle on foot shows; null when the episode starts in it
};

class EpisodeCameraButtonTouch : public ::testing::Test,
                                 public CameraButtonTouch,
                                 public ::testing::WithParamInterface<EpisodeCase> {};

TEST_P(EpisodeCameraButtonTouch, ATapChangesTheViewOnEveryScreenShape) {
    const EpisodeCase& c = GetParam();
    w.prefs().set_int(kAuto, c.vehicle);
    load(c.scene);
    ASSERT_EQ(ui_click(object("Canvas/Briefing/Start")), "");
    w.frame(kDisplayFrame);
    if (c.driving) object(c.driving).set_active(true);
    taps_change_the_view(object("Limos/AutoMobile" + std::to_string(c.vehicle) + "/HUD/CameraButton"),
                         component<VehicleFollowCamera>(c.camera));
}

// Episode 1 starts on foot, with its follow camera under the driving view; the others drive at once.
INSTANTIATE_TEST_SUITE_P(Vehicles, EpisodeCameraButtonTouch,
                         ::testing::Values(EpisodeCase{"Episode1", 0, "DrivingView/Main Camera", "DrivingView"},
                                           EpisodeCase{"Episode2", 0, "Main Camera", nullptr},
                                           EpisodeCase{"Episode2", 1, "Main Camera", nullptr},
                                           EpisodeCase{"Episode2", 2, "Main Camera", nullptr}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + "_vehicle" + std::to_string(info.param.vehicle);
                         });

}  // namespace
}  // namespace furrow
