// The sack carrier: "Blend" and playback speed for each pose, the pick-up and put-down
// sequences, the pick and drop buttons at the sacks and the trolley, and the sack pick button's
// hands-free flag they depend on.

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.hpp"
#include "core/preference_keys.hpp"
#include "platform/effects/animator.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/minimap_marker.hpp"
#include "platform/world.hpp"
#include "tasks/boriwala_farmer_movement.hpp"
#include "tasks/pic_objec_script.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

// The sack carrier on open ground with his two buttons, the sack pick button's controller, a
// sack place ("bori") and the trolley ("Trolly") as trigger volumes.
struct GoodsYard {
    World w;
    GameObject* farmer = nullptr;
    BoriwalaFarmerMovement* carrier = nullptr;
    Animator* anim = nullptr;
    PicObjecScript* pick = nullptr;
    GameObject* pic_button = nullptr;
    GameObject* drop_button = nullptr;
    Collider* sacks = nullptr;
    Collider* trolley = nullptr;

    explicit GoodsYard(int level = 3) {
        register_game_types();
        w.prefs().set_int(kLevelNo, level);
        w.create("Ground")->add_component<TerrainCollider>();
        sacks = place("Sacks", "bori", {-5, 1, 0});
        trolley = place("Trolley", "Trolly", {5, 1, 0});
        pic_button = w.create("PicButton");
        pic_button->set_active(false);
        drop_button = w.create("DropButton");
        drop_button->set_active(false);
        // The minimap guidance that a pick moves from the sacks to the destination.
        w.create("PicableBoria")->add_component<MinimapMarker>();
        w.create("DropableBoria")->add_component<MinimapMarker>()->active = false;
        GameObject* controller = w.create("PickController");
        pick = controller->add_component<PicObjecScript>();
        pick->ButtonToPic = pic_button;
        for (int i = 0; i < 2; ++i) {
            pick->ObjectstoPic.emplace_back(w.create("OnTrolley" + std::to_string(i)));
            GameObject* carried = w.create("Carried" + std::to_string(i));
            carried->set_active(false);
            pick->ObjectsToDrop.emplace_back(carried);
        }
        farmer = w.create("Farmer");
        farmer->add_component<RigidBody>()->set_constraints(freeze_rotation_bits);
        auto* capsule = farmer->add_component<CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        anim = farmer->add_component<Animator>();
        carrier = farmer->add_component<BoriwalaFarmerMovement>();
        carrier->ForwardSpeed = 1.5f;
        carrier->RotationSpeed = 90.0f;
        carrier->anim = anim;
        carrier->pos = pick;
        carrier->picButton = pic_button;
        carrier->dropButton = drop_button;
        steps(2);
    }
    Collider* place(const char* name, const char* tag, Vec3 at) {
        GameObject* p = w.create(name);
        p->set_tag(tag);
        p->transform().set_position(at);
        auto* volume = p->add_component<BoxCollider>();
        volume->is_trigger = true;
        volume->size = {2, 2, 2};
        return volume;
    }
    void stick(float h, float v) {
        w.input().set_axis("Horizontal", h);
        w.input().set_axis("Vertical", v);
    }
    void walk_to(Vec3 at) {
        farmer->transform().set_position(at);
        steps(2);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
    float blend() const { return anim->get_float("Blend"); }
};

// ---- poses -------------------------------------------------------------------------------------

TEST(SackCarrier, EachPoseHasItsBlendAndSpeed) {
    struct Case {
        const char* name;
        bool carrying, pressed;
        float h, v;
        float blend, speed;  // speed 0.55: left as it was
    };
    const Case cases[] = {
        {"standing", false, false, 0.0f, 0.0f, 0.0f, 1.3f},
        {"standing with a sack", true, false, 0.0f, 0.0f, 1.0f, 0.55f},
        {"walking", false, false, 0.0f, 1.0f, 0.3f, 1.0f},
        {"walking back with a sack", true, false, 0.0f, -0.4f, 1.5f, 1.0f},
        {"turning", false, false, 0.7f, 0.0f, 0.3f, 1.0f},
        {"still during a sequence", false, true, 0.0f, 0.0f, 0.77f, 0.55f},
        {"walking during a sequence", true, true, 0.0f, 1.0f, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsYard y;
        y.carrier->IsPickedBoriUp = c.carrying;
        y.carrier->IsPressed = c.pressed;
        y.anim->speed = 0.55f;
        y.anim->set_float("Blend", 0.77f);
        y.stick(c.h, c.v);
        y.steps(1);
        EXPECT_FLOAT_EQ(y.blend(), c.blend);
        EXPECT_FLOAT_EQ(y.anim->speed, c.speed);
    }
}

TEST(SackCarrier, PickingUpTakesThreeTenthsOfASecond) {
    GoodsYard y;
    y.carrier->PicBori();
    EXPECT_TRUE(y.carrier->IsPressed);
    EXPECT_FLOAT_EQ(y.blend(), 0.6f);
    EXPECT_FLOAT_EQ(y.anim->speed, 0.2f);
    y.steps(14);  // 0.28 s: the pose holds while he stands
    EXPECT_FLOAT_EQ(y.blend(), 0.6f);
    EXPECT_FALSE(y.carrier->IsPickedBoriUp);
    y.steps(1);
    EXPECT_TRUE(y.carrier->IsPickedBoriUp);
    EXPECT_FALSE(y.carrier->IsPressed);
    y.steps(1);
    EXPECT_FLOAT_EQ(y.blend(), 1.0f);
    EXPECT_FLOAT_EQ(y.anim->speed, 0.2f);  // standing with a sack keeps the speed
}

TEST(SackCarrier, WalkingDuringAPickUpShowsTheWalkAndThePickStillCompletes) {
    GoodsYard y;
    y.carrier->PicBori();
    y.stick(0.0f, 1.0f);
    y.steps(1);
    EXPECT_FLOAT_EQ(y.blend(), 0.3f);
    EXPECT_FLOAT_EQ(y.anim->speed, 1.0f);
    y.steps(14);
    EXPECT_TRUE(y.carrier->IsPickedBoriUp);
    y.steps(1);
    EXPECT_FLOAT_EQ(y.blend(), 1.5f);
    EXPECT_NEAR(y.farmer->transform().position().z, 16 * kStep * 1.5f, 0.01f);  // he never stopped
}

TEST(SackCarrier, PuttingDownPosesAfterATenthAndEndsAfterSixTenths) {
    GoodsYard y;
    y.carrier->IsPickedBoriUp = true;
    y.steps(1);
    ASSERT_FLOAT_EQ(y.blend(), 1.0f);
    y.carrier->DropBori();
    EXPECT_TRUE(y.carrier->IsPressed);
    y.steps(4);  // 0.08 s
    EXPECT_FLOAT_EQ(y.blend(), 1.0f);
    y.steps(1);  // 0.1 s
    EXPECT_FLOAT_EQ(y.blend(), 1.8f);
    EXPECT_FLOAT_EQ(y.anim->speed, 0.4f);
    y.steps(24);  // 0.58 s
    EXPECT_TRUE(y.carrier->IsPickedBoriUp);
    EXPECT_FLOAT_EQ(y.blend(), 1.8f);
    y.steps(1);  // 0.6 s
    EXPECT_FALSE(y.carrier->IsPickedBoriUp);
    EXPECT_FALSE(y.carrier->IsPressed);
    y.steps(1);
    EXPECT_FLOAT_EQ(y.blend(), 0.0f);
    EXPECT_FLOAT_EQ(y.anim->speed, 1.3f);
}

TEST(SackCarrier, ASecondPressWhileASequencePlaysEndsInItsOwnState) {
    GoodsYard y;
    y.carrier->PicBori();
    y.steps(5);
    y.carrier->DropBori();
    y.steps(10);  // the pick-up ends: carrying
    EXPECT_TRUE(y.carrier->IsPickedBoriUp);
    y.steps(20);  // the put-down ends: empty-handed
    EXPECT_FALSE(y.carrier->IsPickedBoriUp);
    EXPECT_FALSE(y.carrier->IsPressed);
}

// ---- the pick and drop buttons -----------------------------------------------------------------

struct ButtonCase {
    const char* name;
    int level;
    bool status;     // hands free
    bool at_sacks;   // else at the trolley
    bool entering;   // else leaving, with both buttons shown before
    bool pick_shown, drop_shown;
};

class SackButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(SackButtons, FollowTheLevelAndTheHands) {
    const ButtonCase& c = GetParam();
    GoodsYard y(c.level);
    y.pick->status = c.status;
    Collider& place = c.at_sacks ? *y.sacks : *y.trolley;
    if (c.entering) {
        y.carrier->on_trigger_enter(place);
    } else {
        y.pic_button->set_active(true);
        y.drop_button->set_active(true);
        y.carrier->on_trigger_leave(place);
    }
    EXPECT_EQ(y.pic_button->active_self(), c.pick_shown);
    EXPECT_EQ(y.drop_button->active_self(), c.drop_shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SackButtons,
    testing::Values(
        // Level 8 loads the trolley from the sack pile.
        ButtonCase{"L8_free_at_sacks", 8, true, true, true, true, false},
        ButtonCase{"L8_free_at_trolley", 8, true, false, true, false, false},
        ButtonCase{"L8_carrying_at_trolley", 8, false, false, true, false, true},
        ButtonCase{"L8_carrying_at_sacks", 8, false, true, true, false, false},
        ButtonCase{"L8_leaving_sacks", 8, true, true, false, false, true},
        ButtonCase{"L8_leaving_trolley", 8, false, false, false, true, false},
        // The other goods levels unload the trolley to the sack places.
        ButtonCase{"L3_free_at_trolley", 3, true, false, true, true, false},
        ButtonCase{"L3_free_at_sacks", 3, true, true, true, false, false},
        ButtonCase{"L3_carrying_at_sacks", 3, false, true, true, false, true},
        ButtonCase{"L3_carrying_at_trolley", 3, false, false, true, false, false},
        ButtonCase{"L3_leaving_sacks", 3, false, true, false, true, false},
        ButtonCase{"L3_leaving_trolley", 3, true, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SackCarrier, OtherVolumesLeaveTheButtonsAlone) {
    GoodsYard y;
    Collider* hedge = y.place("Hedge", "Untagged", {0, 1, 5});
    y.carrier->pos = nullptr;  // not even looked at
    y.carrier->on_trigger_enter(*hedge);
    y.carrier->on_trigger_leave(*hedge);
    EXPECT_FALSE(y.pic_button->active_self());
    EXPECT_FALSE(y.drop_button->active_self());
}

// Unloading the trolley in level 3, walking between the volumes: pick at the trolley, the sack
// in his hands, drop offered at the sack place and not at the trolley.
TEST(SackCarrier, UnloadingTheTrolleyOnFoot) {
    GoodsYard y(3);
    PicObjecScript::counter = 5;
    y.steps(1);
    EXPECT_EQ(PicObjecScript::counter, 5);  // its first frame has passed
    GoodsYard fresh(3);
    EXPECT_EQ(PicObjecScript::counter, 0);
    EXPECT_TRUE(fresh.pick->status);

    fresh.walk_to({5, 0, 0});
    EXPECT_TRUE(fresh.pic_button->active_self());
    fresh.pick->PicFunction();
    fresh.carrier->PicBori();
    EXPECT_FALSE(fresh.pick->status);
    EXPECT_FALSE(fresh.pic_button->active_self());
    EXPECT_FALSE(fresh.pick->ObjectstoPic[0]->active_self());
    EXPECT_TRUE(fresh.pick->ObjectsToDrop[0]->active_self());
    EXPECT_TRUE(fresh.pick->ObjectstoPic[1]->active_self());
    fresh.walk_to({0, 0, 0});
    fresh.walk_to({5, 0, 0});  // back at the trolley with a sack: nothing offered
    EXPECT_FALSE(fresh.pic_button->active_self());
    EXPECT_FALSE(fresh.drop_button->active_self());
    fresh.walk_to({-5, 0, 0});
    EXPECT_TRUE(fresh.drop_button->active_self());
    fresh.walk_to({0, 0, 0});
    EXPECT_FALSE(fresh.drop_button->active_self());
}

}  // namespace
}  // namespace furrow
