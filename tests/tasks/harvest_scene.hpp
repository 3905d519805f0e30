#pragma once
// The harvest fixture in a fresh world: progress bar under its panel, next-task dialog, the
// "ParkingLot" zone with closed bays, two minimap markers and the harvester's cutting head.

#include <string>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "tasks/sliderfilling.hpp"
#include "tasks/wheet_cutter_manager.hpp"

namespace furrow {

class HarvestScene : public SceneFixture {
public:
    static constexpr float kStep = kPhysicsStep;  // one physics step per frame

    HarvestScene() : SceneFixture(FURROW_TEST_FIXTURES "/harvest", kStep) {}

    /// Loads the scene with this stored level and runs its first frame.
    void load(int level, const std::string& scene = "Harvest") {
        w.prefs().set_int(kLevelNo, level);
        SceneFixture::load(scene);
    }

    Sliderfilling& bar() { return component<Sliderfilling>("Panel/Bar"); }
    WheetCutterManager& cutter() { return component<WheetCutterManager>("Head"); }
    float fill() { return component<Image>("Panel/Bar").fill_amount(); }
    std::string message() { return component<Text>("NextTask/Msg").text; }

    /// A wheat stalk standing at x on the head's line.
    GameObject* stalk(float x) {
        GameObject* s = w.create("Stalk");
        s->set_tag("wheet");
        s->transform().set_position({x, 0.5f, 0});
        s->add_component<BoxCollider>()->size = {0.1f, 1.0f, 0.1f};
        return s;
    }
    /// Drives the cutting head along +x (or back) at `speed` m/s.
    void drive(float speed) { component<RigidBody>("Head").set_velocity({speed, 0, 0}); }
};

}  // namespace furrow
