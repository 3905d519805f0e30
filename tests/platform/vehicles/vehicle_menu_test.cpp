// The drivetrain package's vehicle menu as the game uses it (the spawn takes the stored "Auto",
// whatever index it is given) and its orbit camera, which the menu hands the new vehicle to.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/vehicles/vehicle_menu.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Three inactive vehicle templates, a menu and an orbit camera.
struct Showroom {
    World w;
    VehicleMenu* menu;
    OrbitCamera* camera;
    GameObject* templates[3];

    Showroom() {
        log_set_echo(false);
        const char* names[3] = {"Tractor", "Pickup", "Harvester"};
        for (int i = 0; i < 3; ++i) {
            templates[i] = w.create(names[i]);
            w.create("Cab", &templates[i]->transform());
            templates[i]->set_active(false);
        }
        GameObject* m = w.create("Menu");
        menu = m->add_component<VehicleMenu>();
        for (GameObject* t : templates) menu->vehicles.emplace_back(t);
        menu->spawn_point = {5.0f, 1.0f, -3.0f};
        menu->spawn_direction = {1.0f, 0.0f, 0.0f};
        camera = w.create("Camera")->add_component<OrbitCamera>();
        w.frame(kFrame);
    }
    void spawn(int index) { call_method(*menu, "spawn_vehicle", Value(index)); }
};

TEST(VehicleMenu, SpawnsTheStoredChoiceWhateverTheIndexGiven) {
    Showroom s;
    s.w.prefs().set_int("Auto", 2);
    s.spawn(0);
    GameObject* v = s.menu->spawned.get();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v, s.templates[2]);
    EXPECT_EQ(v->name(), "Harvester(Clone)");
    EXPECT_TRUE(v->active_in_hierarchy());
    EXPECT_NE(v->transform().find("Cab"), nullptr);
    EXPECT_NEAR(glm::length(v->transform().position() - s.menu->spawn_point), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(v->transform().forward(), kRight), 0.9999f);
    EXPECT_EQ(s.camera->target.get(), v);
    EXPECT_FALSE(s.templates[2]->active_self());
}

// Without a stored choice it is the first; a new spawn takes the place of the last one.
TEST(VehicleMenu, ANewSpawnReplacesTheLast) {
    Showroom s;
    s.spawn(2);
    GameObject* first = s.menu->spawned.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Tractor(Clone)");
    Ref<GameObject> was(first);
    s.w.prefs().set_int("Auto", 1);
    s.spawn(0);
    s.w.frame(kFrame);
    EXPECT_FALSE(was);
    EXPECT_EQ(s.menu->spawned->name(), "Pickup(Clone)");
}

TEST(VehicleMenu, AChoiceOutsideTheListSpawnsNothing) {
    for (int stored : {3, -1}) {
        Showroom s;
        s.w.prefs().set_int("Auto", stored);
        log_clear();
        s.spawn(0);
        EXPECT_FALSE(s.menu->spawned);
        EXPECT_TRUE(log_contains("VehicleMenu: no vehicle " + std::to_string(stored)));
        EXPECT_EQ(s.camera->target.get(), nullptr);
    }
}

// Behind the target at its distance, looking at a point its height above; x input swings it
// round and, let go, it comes back behind; y input tilts it within its limits.
TEST(OrbitCamera, CirclesItsTargetByItsInputs) {
    log_set_echo(false);
    World w;
    GameObject* car = w.create("Car");
    car->transform().set_position({2.0f, 0.0f, 2.0f});
    car->transform().set_rotation(quat_from_euler({0.0f, 90.0f, 0.0f}));
    auto* cam = w.create("Camera")->add_component<OrbitCamera>();
    cam->set_target(car);
    w.frame(kFrame);
    Vec3 look = car->transform().position() + kUp * cam->height;
    const Transform& t = cam->transform();
    EXPECT_NEAR(glm::distance(t.position(), look), cam->distance, 1e-3f);
    EXPECT_GT(glm::dot(t.forward(), glm::normalize(look - t.position())), 0.9999f);
    EXPECT_NEAR(t.euler_angles().y, 90.0f, 0.01f);
    EXPECT_NEAR(t.euler_angles().x, cam->start_pitch, 0.01f);

    cam->set_x_input(1.0f);
    for (int i = 0; i < 30; ++i) w.frame(kFrame);  // half a second at 120 degrees a second
    EXPECT_NEAR(t.euler_angles().y, 150.0f, 0.5f);
    cam->set_x_input(0.0f);
    for (int i = 0; i < 300; ++i) w.frame(kFrame);
    EXPECT_NEAR(t.euler_angles().y, 90.0f, 0.5f);

    cam->set_y_input(-1.0f);
    for (int i = 0; i < 120; ++i) w.frame(kFrame);
    EXPECT_NEAR(t.euler_angles().x, cam->max_pitch, 0.01f);
}

}  // namespace
}  // namespace furrow
