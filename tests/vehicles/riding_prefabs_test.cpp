// The farmer and riding_point prefabs as a scene places them: the farmer walks up to the
// machine at a walking pace, the get-in button appears at the riding point, and getting in and
// out hands over to the machine and back to the farmer at the seat anchor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "helpers/scene_fixture.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

// A scratch asset folder with the fixture scenes, the game's two riding prefabs and the prefabs
// they are made of (the farmer's legs, the riding HUD's button, the joystick and their canvases).
class RidingPrefabs : public ::testing::Test, public SceneFixture {
protected:
    static std::filesystem::path asset_dir() {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("furrow_riding_prefabs_" + std::to_string(::getpid()));
        fs::create_directories(dir / "prefabs");
        fs::copy(FURROW_TEST_FIXTURES "/vehicles/scenes", dir / "scenes",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* prefab : {"farmer.json", "farmer_leg.json", "riding_point.json", "labelled_button.json",
                                   "joystick_hud.json", "walk_joystick.json", "screen_canvas.json"})
            fs::copy_file(std::string(FURROW_ASSET_DIR "/prefabs/") + prefab, dir / "prefabs" / prefab,
                          fs::copy_options::overwrite_existing);
        return dir;
    }

    RidingPrefabs() : SceneFixture(asset_dir(), kStep) {
        log_set_echo(false);
        load("PrefabYard");
        farmer_ = w.find("Farmer");
    }
    ~RidingPrefabs() override {
        std::error_code ec;
        std::filesystem::remove_all(w.asset_dir(), ec);
    }

    GameObject& farmer() { return *farmer_; }
    GameObject& get_in() { return object("Machine/TractorRiding/RidingHUD/RidingButton"); }
    GameObject& get_out() { return object("Machine/TractorRiding/RidingHUD/UnRidingButton"); }
    Ref<GameObject> farmer_;
};

TEST_F(RidingPrefabs, TheSceneLoadsWithTheFarmerOnFoot) {
    ASSERT_EQ(w.active_scene().name(), "PrefabYard") << (log_lines().empty() ? "" : log_lines().back().text);
    EXPECT_TRUE(farmer().active_in_hierarchy());
    EXPECT_TRUE(object("Farmer/JoystickHUD/Joystick").active_in_hierarchy());
    EXPECT_TRUE(object("Machine/TractorRiding/RidingPoint").active_in_hierarchy());
    EXPECT_FALSE(get_in().active_self());
    EXPECT_FALSE(object("Machine/TractorRiding/DriverPerson").active_self());
    EXPECT_FALSE(object("Farmer/Dust").active_self());
}

TEST_F(RidingPrefabs, HeWalksAtAFarmersPace) {
    seconds(0.5f);  // settled on his feet
    Vec3 start = farmer().transform().position();
    ASSERT_EQ(ui_drag(object("Farmer/JoystickHUD/Joystick"), 0.5f, 1.0f), "");
    seconds(2.0f);
    Vec3 walked = farmer().transform().position() - start;
    float pace = glm::length(Vec2(walked.x, walked.z)) / 2.0f;
    EXPECT_GT(pace, 1.2f);
    EXPECT_LT(pace, 2.0f);
    EXPECT_NEAR(walked.z, 0.0f, 0.01f);  // straight on, toward the machine
    EXPECT_NEAR(walked.y, 0.0f, 0.01f);
    EXPECT_TRUE(object("Farmer/Dust").active_self());
    ui_release(object("Farmer/JoystickHUD/Joystick"));
    seconds(0.1f);
    EXPECT_FALSE(object("Farmer/Dust").active_self());
}

TEST_F(RidingPrefabs, WalkUpGetInAndGetOut) {
    GameObject& stick = object("Farmer/JoystickHUD/Joystick");
    ASSERT_EQ(ui_drag(stick, 0.5f, 1.0f), "");
    float walked = 0.0f;
    while (!get_in().active_self() && walked < 10.0f) {
        seconds(kStep);
        walked += kStep;
    }
    ASSERT_TRUE(get_in().active_in_hierarchy()) << "the farmer never reached the riding point";
    EXPECT_NEAR(walked, 2.9f, 0.3f);  // 4.7 m to the volume at 1.6 m/s
    ui_release(stick);

    ASSERT_EQ(ui_click(get_in()), "");
    EXPECT_FALSE(farmer().active_self());
    EXPECT_FALSE(object("Machine").get_component<RigidBody>()->is_kinematic);
    EXPECT_TRUE(object("Machine/TractorRiding/CutAwayCamera").active_in_hierarchy());
    seconds(2.0f);
    EXPECT_TRUE(object("Machine").get_component<AudioSource>()->enabled());
    EXPECT_TRUE(object("Machine/MachineCamera").get_component<AudioSource>()->enabled());
    EXPECT_TRUE(get_out().active_in_hierarchy());
    EXPECT_FALSE(object("Machine/TractorRiding/CutAwayCamera").active_in_hierarchy());
    EXPECT_TRUE(object("Machine/TractorRiding/DriverPerson").active_in_hierarchy());

    ASSERT_EQ(ui_click(get_out()), "");
    EXPECT_TRUE(object("Machine").get_component<RigidBody>()->is_kinematic);
    EXPECT_FALSE(object("Machine").get_component<AudioSource>()->enabled());
    seconds(1.0f);
    ASSERT_TRUE(farmer().active_in_hierarchy());
    Vec3 seat = object("Machine/TractorRiding/FarmerChild").transform().position();
    EXPECT_NEAR(glm::length(farmer().transform().position() - seat), 0.0f, 0.02f);
    EXPECT_TRUE(object("Farmer/JoystickHUD/Joystick").active_in_hierarchy());
    EXPECT_TRUE(get_in().active_in_hierarchy());  // he gets out inside the riding point
    EXPECT_FALSE(get_out().active_in_hierarchy());
    seconds(1.0f);
    EXPECT_FALSE(object("Machine/TractorRiding/CutAwayCamera").active_in_hierarchy());
    for (const LogLine& line : log_lines()) EXPECT_NE(line.level, LogLevel::error) << line.text;
}

}  // namespace
}  // namespace furrow
