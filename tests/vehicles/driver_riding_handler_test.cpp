// The farmer at a riding point: entering its volume shows the get-in button of the point's
// machine type, leaving hides that one only.

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/world.hpp"
#include "vehicles/driver_riding_handler.hpp"

namespace furrow {
namespace {

// Places a farmer in and out of trigger volumes and checks which get-in buttons are active
// afterwards. Points builds a complete world with three volumes, two hidden buttons and a handler
// wired to both; each case makes its own, so no button state carries over. After every move a
// couple of frames run, giving physics time to notice the overlap and the handler time to react.
constexpr float kStep = 0.02f;

// A farmer on open ground, a riding point of each machine type and one untagged volume.
struct Points {
    World w;
    GameObject* farmer = nullptr;
    GameObject* tractor_button = nullptr;
    GameObject* second_button = nullptr;

    Points() {
        register_game_types();
        w.create("Ground")->add_component<TerrainCollider>();
        point("TractorPoint", "ridingPointTractor", {-5, 1, 0});
        point("SecondPoint", "ridingPoint", {5, 1, 0});
        point("Haystack", "Untagged", {0, 1, 5});
        GameObject* canvas = w.create("Canvas");
        canvas->add_component<Canvas>();
        tractor_button = button("GetInTractor", canvas);
        second_button = button("GetInSecond", canvas);
        farmer = w.create("Farmer");
        auto* body = farmer->add_component<RigidBody>();
        // Without this the upright capsule could tip over on the ground, and its overlap with the
        // volumes would no longer depend on position alone.
        body->set_constraints(freeze_rotation_bits);
        auto* capsule = farmer->add_component<CapsuleCollider>();
        // Half the height, which puts the capsule's feet at the object's origin, so positions with
        // y = 0 stand on the ground.
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        auto* handler = farmer->add_component<DriverRidingHandler>();
        handler->Ridingbutton = tractor_button->get_component<Button>();
        handler->RidingbuttonThreasure = second_button->get_component<Button>();
        // The farmer starts at the origin, outside all volumes: the nearest faces are at x = -4, x
        // = 4 and z = 4.
        steps(2);
    }
    void point(const char* name, const char* tag, Vec3 at) {
        GameObject* p = w.create(name);
        p->set_tag(tag);
        p->transform().set_position(at);
        auto* volume = p->add_component<BoxCollider>();
        volume->is_trigger = true;
        // Centred at y = 1, the box spans y from 0 to 2 and reaches 1 unit to each side, so it
        // encloses a farmer standing at its middle.
        volume->size = {2, 2, 2};
    }
    GameObject* button(const char* name, GameObject* canvas) {
        GameObject* b = w.create(name, &canvas->transform());
        b->add_component<Button>();
        // Hidden from the start, so a button found active was switched on by the handler or by the
        // test itself.
        b->set_active(false);
        return b;
    }
    // Sets the position directly instead of travelling there, so volumes lying between the two
    // places are not entered on the way.
    void walk_to(Vec3 at) {
        farmer->transform().set_position(at);
        steps(2);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
};

TEST(DriverRidingHandler, EachRidingPointShowsItsOwnGetInButton) {
    struct Case {
        const char* name;
        Vec3 at;
        bool tractor_shown, second_shown;
    };
    const Case cases[] = {
        {"tractor point", {-5, 0, 0}, true, false},
        {"second point", {5, 0, 0}, false, true},
        {"untagged volume", {0, 0, 5}, false, false},
        {"open ground", {0, 0, -5}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points p;
        p.walk_to(c.at);
        EXPECT_EQ(p.tractor_button->active_self(), c.tractor_shown);
        EXPECT_EQ(p.second_button->active_self(), c.second_shown);
        p.walk_to({0, 0, -20});
        EXPECT_FALSE(p.tractor_button->active_self());
        EXPECT_FALSE(p.second_button->active_self());
    }
}

TEST(DriverRidingHandler, LeavingAPointHidesOnlyItsOwnButton) {
    struct Case {
        const char* name;
        Vec3 point;
        bool tractor_after, second_after;
    };
    for (const Case& c : {Case{"tractor point", {-5, 0, 0}, false, true}, Case{"second point", {5, 0, 0}, true, false}}) {
        SCOPED_TRACE(c.name);
        Points p;
        p.walk_to(c.point);
        // Both buttons are switched on by hand after entering. With only the point's own button
        // showing, a handler that hid both on leaving would pass unnoticed.
        p.tractor_button->set_active(true);
        p.second_button->set_active(true);
        p.walk_to({0, 0, -5});
        EXPECT_EQ(p.tractor_button->active_self(), c.tractor_after);
        EXPECT_EQ(p.second_button->active_self(), c.second_after);
    }
}

}  // namespace
}  // namespace furrow
