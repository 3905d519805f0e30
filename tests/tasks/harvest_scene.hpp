#pragma once
// The harvest fixture in a fresh world: progress bar under its panel, next-task dialog, the
// "ParkingLot" zone with closed bays, two minimap markers and the harvester's cutting head.

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.hpp"
#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"
#include "tasks/sliderfilling.hpp"
#include "tasks/wheet_cutter_manager.hpp"

namespace furrow {

class HarvestScene {
public:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    HarvestScene() { register_game_types(); }

    /// Loads the scene with this stored level and runs its first frame.
    void load(int level, const std::string& scene = "Harvest") {
        w.prefs().set_int(kLevelNo, level);
        w.load_scene(scene);
        w.frame(kStep);
        w.frame(kStep);
        ASSERT_EQ(w.active_scene().name(), scene);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
    /// Frames of one physics step until scaled time has grown by `seconds`.
    void advance(double seconds) {
        double target = w.time().time + seconds;
        for (int frames = 0; w.time().time + 1e-9 < target; ++frames) {
            ASSERT_LT(frames, 1000000);
            w.frame(kStep);
        }
    }

    GameObject& object(const std::string& path) { return *w.find_path(path, true); }
    bool shown(const std::string& path) { return object(path).active_in_hierarchy(); }
    Sliderfilling& bar() { return *object("Panel/Bar").get_component<Sliderfilling>(); }
    WheetCutterManager& cutter() { return *object("Head").get_component<WheetCutterManager>(); }
    float fill() { return object("Panel/Bar").get_component<Image>()->fill_amount(); }
    std::string message() { return object("NextTask/Msg").get_component<Text>()->text; }
    int ad_requests() { return AdsManager::Instance() ? AdsManager::Instance()->interstitialRequests : -1; }

    /// A wheat stalk standing at x on the head's line.
    GameObject* stalk(float x) {
        GameObject* s = w.create("Stalk");
        s->set_tag("wheet");
        s->transform().set_position({x, 0.5f, 0});
        s->add_component<BoxCollider>()->size = {0.1f, 1.0f, 0.1f};
        return s;
    }
    /// Drives the cutting head along +x (or back) at `speed` m/s.
    void drive(float speed) { object("Head").get_component<RigidBody>()->set_velocity({speed, 0, 0}); }

    World w{FURROW_TEST_FIXTURES "/harvest"};
};

}  // namespace furrow
