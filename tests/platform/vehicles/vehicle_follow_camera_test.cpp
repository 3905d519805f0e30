// The wheel-collider package's follow camera as the game uses it: it finds the "Player"'s
// "CoM" and "FPView" itself, cycles Fixed → SmoothFollow → MouseOrbit with cameraaaaaaa() or its
// key, and shows each view.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/vehicles/vehicle_follow_camera.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Yard {
    World w;
    GameObject* vehicle;
    Transform* centre;
    Transform* driver_view;
    GameObject* camera;
    VehicleFollowCamera* follow;

    explicit Yard(bool with_player = true) {
        log_set_echo(false);
        vehicle = w.create("Tractor");
        vehicle->transform().set_position({10.0f, 0.0f, 5.0f});
        if (with_player) vehicle->set_tag("Player");
        centre = &w.create("CoM", &vehicle->transform())->transform();
        centre->set_local_position({0.0f, 0.6f, 0.0f});
        driver_view = &w.create("FPView", &vehicle->transform())->transform();
        driver_view->set_local_position({0.0f, 2.0f, -0.5f});
        driver_view->set_local_rotation(quat_from_euler({10.0f, 0.0f, 0.0f}));
        camera = w.create("Main Camera");
        follow = camera->add_component<VehicleFollowCamera>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kFrame);
    }
    float camera_heading() const { return camera->transform().euler_angles().y; }
};

TEST(VehicleFollowCamera, FindsThePlayersCentreAndDriversView) {
    Yard y;
    y.frames(1);
    EXPECT_EQ(y.follow->target.get(), y.centre);
    EXPECT_EQ(y.follow->targetFixedPosition.get(), y.driver_view);
}

TEST(VehicleFollowCamera, WithoutAPlayerItReportsTheMissingObjectAndStaysPut) {
    Yard y(false);
    log_clear();
    y.frames(3);
    EXPECT_TRUE(log_contains("on_first_frame"));
    EXPECT_NEAR(glm::length(y.camera->transform().position()), 0.0f, 1e-6f);
}

struct CycleCase {
    int start;
    int after_one, after_two, after_three;
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << "from " << c.start; }

class FollowCameraCycle : public testing::TestWithParam<CycleCase> {};

// Fixed → SmoothFollow → MouseOrbit → Fixed: three presses of the view button come back.
TEST_P(FollowCameraCycle, ThreePressesComeBack) {
    const CycleCase& c = GetParam();
    Yard y;
    y.follow->mode = c.start;
    ASSERT_TRUE(call_method(*y.follow, "cameraaaaaaa"));
    EXPECT_EQ(y.follow->mode, c.after_one);
    y.follow->cameraaaaaaa();
    EXPECT_EQ(y.follow->mode, c.after_two);
    y.follow->cameraaaaaaa();
    EXPECT_EQ(y.follow->mode, c.after_three);
}

INSTANTIATE_TEST_SUITE_P(Views, FollowCameraCycle,
                         testing::Values(CycleCase{0, 1, 2, 0}, CycleCase{1, 2, 0, 1}, CycleCase{2, 0, 1, 2}));

// The key cycles once when it goes down, not again while it is held.
TEST(VehicleFollowCamera, ItsKeyCyclesTheView) {
    Yard y;
    y.frames(1);
    y.w.input().key_event("C", true);
    y.frames(3);
    EXPECT_EQ(y.follow->mode, VehicleFollowCamera::MouseOrbit);
    y.w.input().key_event("C", false);
    y.frames(1);
    y.w.input().key_event("C", true);
    y.frames(1);
    EXPECT_EQ(y.follow->mode, VehicleFollowCamera::Fixed);
}

TEST(VehicleFollowCamera, FixedSitsOnTheDriversView) {
    Yard y;
    y.follow->mode = VehicleFollowCamera::Fixed;
    y.frames(2);
    EXPECT_NEAR(glm::length(y.camera->transform().position() - y.driver_view->position()), 0.0f, 1e-5f);
    EXPECT_LT(quat_angle(y.camera->transform().rotation(), y.driver_view->rotation()), 0.01f);
    y.follow->targetFixedPosition = nullptr;
    y.frames(1);
    EXPECT_NEAR(glm::length(y.camera->transform().position() - y.centre->position()), 0.0f, 1e-5f);
}

// Behind and above the vehicle, looking at it; after the vehicle turns, the camera swings round
// after it over time rather than at once; a change of view starts it behind the vehicle again.
TEST(VehicleFollowCamera, SmoothFollowCatchesUpBehindTheVehicle) {
    Yard y;
    y.frames(2);
    VehicleFollowCamera& f = *y.follow;
    Vec3 expected = y.centre->position() - kForward * f.follow_distance;
    expected.y = y.centre->position().y + f.follow_height;
    EXPECT_NEAR(glm::length(y.camera->transform().position() - expected), 0.0f, 1e-4f);
    Vec3 look = glm::normalize(y.centre->position() + kUp * f.follow_look_height - y.camera->transform().position());
    EXPECT_GT(glm::dot(y.camera->transform().forward(), look), 0.9999f);

    y.vehicle->transform().set_rotation(quat_from_euler({0.0f, 90.0f, 0.0f}));
    y.frames(1);
    EXPECT_GT(y.camera_heading(), 1.0f);
    EXPECT_LT(y.camera_heading(), 20.0f);
    y.frames(180);
    EXPECT_NEAR(y.camera_heading(), 90.0f, 1.0f);

    y.vehicle->transform().set_rotation(quat_from_euler({0.0f, 180.0f, 0.0f}));
    y.frames(1);
    EXPECT_LT(y.camera_heading(), 120.0f);
    for (int i = 0; i < 3; ++i) {  // round to SmoothFollow again: it starts afresh behind the vehicle
        f.cameraaaaaaa();
        y.frames(1);
    }
    EXPECT_NEAR(y.camera_heading(), 180.0f, 1.0f);
}

// The mouse turns it round the vehicle and the scroll wheel brings it nearer, within limits.
TEST(VehicleFollowCamera, MouseOrbitGoesRoundByTheMouse) {
    Yard y;
    VehicleFollowCamera& f = *y.follow;
    f.mode = VehicleFollowCamera::MouseOrbit;
    y.frames(1);
    EXPECT_NEAR(glm::distance(y.camera->transform().position(), y.centre->position()), f.orbit_distance, 1e-3f);
    float heading = y.camera_heading();
    y.w.input().set_axis("Mouse X", 10.0f);
    y.frames(1);
    EXPECT_NEAR(delta_degrees(heading, y.camera_heading()), 10.0f * f.orbit_x_speed, 0.01f);
    y.w.input().set_axis("Mouse X", 0.0f);
    y.w.input().set_axis("Mouse ScrollWheel", 100.0f);
    y.frames(1);
    EXPECT_NEAR(glm::distance(y.camera->transform().position(), y.centre->position()), f.orbit_min_distance, 1e-3f);
    y.w.input().set_axis("Mouse ScrollWheel", 0.0f);
    y.w.input().set_axis("Mouse Y", -1000.0f);
    y.frames(1);
    EXPECT_NEAR(y.camera->transform().forward().y, -std::sin(glm::radians(f.orbit_max_pitch)), 1e-3f);
    Vec3 to_centre = glm::normalize(y.centre->position() - y.camera->transform().position());
    EXPECT_GT(glm::dot(y.camera->transform().forward(), to_centre), 0.9999f);
}

}  // namespace
}  // namespace furrow
