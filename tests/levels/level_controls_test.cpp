// The HUD controls of every level in the real level scene: the driving HUD's camera button changes
// the follow camera's view by touch, one view a press, as the C key does.

#include <gtest/gtest.h>

#include <string>

#include "level_scene.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"

namespace furrow {
namespace {

class CameraButton : public LevelScene, public ::testing::WithParamInterface<int> {
protected:
    std::string group() const { return "Levels/Level" + std::to_string(GetParam()); }
    VehicleFollowCamera& camera() { return *w.find_path(group() + "/Main Camera", true)->get_component<VehicleFollowCamera>(); }
};

TEST_P(CameraButton, ATouchChangesTheFollowCamerasView) {
    play(GetParam(), 12);
    GameObject* hud = w.find_path(group() + "/DrivingHUD", true);
    ASSERT_NE(hud, nullptr);
    hud->set_active(true);  // as getting in shows it
    GameObject& button = *w.find_path(group() + "/DrivingHUD/CameraButton", true);
    const int start = camera().mode;
    for (int press = 1; press <= 3; ++press) {
        ASSERT_EQ(ui_click(button), "");
        w.frame(kDt);
        EXPECT_EQ(camera().mode, (start + press) % 3) << "press " << press;
    }
    w.input().key_event("C", true);
    w.frame(kDt);
    EXPECT_EQ(camera().mode, (start + 1) % 3) << "the key changes the same view once";
}

// Every level driven with the follow camera (level 7 plays level 0's group).
INSTANTIATE_TEST_SUITE_P(Levels, CameraButton, ::testing::Values(0, 1, 3, 5, 6, 8, 9, 10, 11));

// The horse has the orbit camera, which has one view: its HUD shows no camera button.
using LevelControls = LevelScene;

TEST_F(LevelControls, TheHorseHasNoCameraButton) {
    play(2, 12);
    EXPECT_FALSE(w.find_path("Levels/Level2/DrivingHUD/CameraButton", true)->active_in_hierarchy());
}

}  // namespace
}  // namespace furrow
