#pragma once
// The field-work fixture in a fresh world: a field volume with `dust`, a tractor tagged "Player"
// left of it towing a tool (its tag set by the test), the effects and mark templates, and a
// progress bar too large to fill.

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/world.hpp"
#include "tasks/dust.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {

class FieldScene {
public:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    FieldScene() { register_game_types(); }

    void load(const std::string& scene = "Field") {
        w.load_scene(scene);
        w.frame(kStep);
        w.frame(kStep);
        ASSERT_EQ(w.active_scene().name(), scene);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }

    GameObject& object(const std::string& path) { return *w.find_path(path, true); }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    float progress() { return object("Panel/Bar").get_component<Sliderfilling>()->currentValue; }
    std::size_t marks() { return w.find_all_with_tag("mark").size(); }
    bool dust_playing() { return object("DustFx").get_component<ParticleSystem>()->is_playing(); }
    dust& field() { return *object("Field").get_component<dust>(); }
    RigidBody& tractor() { return *object("Tractor").get_component<RigidBody>(); }
    /// The tractor's velocity along +x (negative: back).
    void drive(float speed) { tractor().set_velocity({speed, 0, 0}); }

    World w{FURROW_TEST_FIXTURES "/fieldwork"};
};

}  // namespace furrow
