#pragma once
// The field-work fixture in a fresh world: a field volume with `dust`, a tractor tagged "Player"
// left of it towing a tool (its tag set by the test), the effects and mark templates, and a
// progress bar too large to fill.

#include <string>

#include "helpers/scene_fixture.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/physics/rigid_body.hpp"
#include "tasks/dust.hpp"
#include "tasks/sliderfilling.hpp"

namespace furrow {

class FieldScene : public SceneFixture {
public:
    static constexpr float kStep = kPhysicsStep;  // one physics step per frame

    FieldScene() : SceneFixture(FURROW_TEST_FIXTURES "/fieldwork", kStep) {}

    void load(const std::string& scene = "Field") { SceneFixture::load(scene); }

    float progress() { return component<Sliderfilling>("Panel/Bar").currentValue; }
    std::size_t marks() { return w.find_all_with_tag("mark").size(); }
    bool dust_playing() { return component<ParticleSystem>("DustFx").is_playing(); }
    dust& field() { return component<dust>("Field"); }
    RigidBody& tractor() { return component<RigidBody>("Tractor"); }
    /// The tractor's velocity along +x (negative: back).
    void drive(float speed) { tractor().set_velocity({speed, 0, 0}); }
};

}  // namespace furrow
