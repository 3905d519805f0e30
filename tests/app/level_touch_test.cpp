// A finger on a level's driving HUD, through the desktop's pointer input on the laid-out screen:
// once the farmer is in the machine, a tap on the camera button changes the follow camera's view,
// one view a tap, on the reference screen and on a wide phone screen alike. This catches a button
// that another widget covers or that lies off screen, which a click on the object itself would not.

#include <gtest/gtest.h>

#include <string>

#include "app/pointer_input.hpp"
#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "levels/ui_handler.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"
#include "render/view/ui_hit_test.hpp"
#include "render/view/ui_layout.hpp"
#include "vehicles/riding_button_handling.hpp"

namespace furrow {
namespace {

struct TouchCase {
    int level;
    const char* riding;  // the farmer's way in, under the level's group; null when play starts in the machine
};

class CameraButtonTouch : public ::testing::TestWithParam<TouchCase>, public SceneFixture {
protected:
    std::string group() const { return "Levels/Level" + std::to_string(GetParam().level); }
    int view() { return w.find_path(group() + "/Main Camera", true)->get_component<VehicleFollowCamera>()->mode; }

    /// One tap at the button's centre on a window of this size; false when the tap lands elsewhere.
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

TEST_P(CameraButtonTouch, ATapChangesTheViewOnEveryScreenShape) {
    const TouchCase& c = GetParam();
    w.prefs().set_int(kLevelNo, c.level);
    w.prefs().set_int(kUnLocked, 12);
    load("MainGameplay");
    advance(2.0);
    component<UIHandler>("Canvas").ResumeButtonPressed();  // the start-up help
    if (c.riding) {
        component<RidingButtonHandling>(group() + "/" + c.riding).MachineEnabvlingComponent(nullptr);
        advance(1.2);  // the farmer climbs in and the driving HUD comes up
    }
    GameObject& button = object(group() + "/DrivingHUD/CameraButton");
    ASSERT_TRUE(button.active_in_hierarchy());
    const int start = view();
    int taps = 0;
    for (auto [width, height] : {std::pair{1280.0f, 720.0f}, std::pair{2400.0f, 1080.0f}, std::pair{1024.0f, 768.0f}}) {
        ASSERT_TRUE(tap(button, width, height)) << width << "x" << height;
        ++taps;
        EXPECT_EQ(view(), (start + taps) % 3) << width << "x" << height;
    }
}

// Every level driven with the follow camera (level 7 plays level 0's group).
INSTANTIATE_TEST_SUITE_P(Levels, CameraButtonTouch,
                         ::testing::Values(TouchCase{0, "Harvester/HarvesterRiding"},
                                           TouchCase{1, "Tractor/TractorRiding"}, TouchCase{3, "Tractor/TractorRiding"},
                                           TouchCase{5, "Tractor/TractorRiding"}, TouchCase{6, "Tractor/TractorRiding"},
                                           TouchCase{8, nullptr}, TouchCase{9, nullptr},
                                           TouchCase{10, "Tractor/TractorRiding"},
                                           TouchCase{11, "Tractor/TractorRiding"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace furrow
