// The keyboard character: the back key quits on its first frame, "Walk" and "WalkBack" follow the
// forward input with its double-precision threshold, movement lags the input by a frame, the
// ground probe stops the sinking, and the run button keeps him running.

#include <gtest/gtest.h>

#include "app/game_types.hpp"
#include "platform/effects/animator.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/world.hpp"
#include "vehicles/player_move.hpp"

namespace furrow {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kGroundLayer = 9;

struct Walker {
    World w;
    GameObject* player = nullptr;
    PlayerMove* move = nullptr;
    Animator* anim = nullptr;
    GameObject* ground = nullptr;

    Walker() {
        register_game_types();
        ground = w.create("Ground");
        ground->set_layer(kGroundLayer);
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {100, 1, 100};
        player = w.create("Player");
        player->transform().set_position({0, 0.2f, 0});
        anim = player->add_component<Animator>();
        move = player->add_component<PlayerMove>();
        move->ground = 1 << kGroundLayer;
        w.frame(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }
};

TEST(PlayerMove, TheBackKeyQuitsOnItsFirstFrame) {
    Walker p;
    p.frames(3);
    EXPECT_FALSE(p.w.quit_requested());
    p.w.input().key_event("Escape", true);
    p.w.frame(kDt);
    EXPECT_TRUE(p.w.quit_requested());
    EXPECT_EQ(p.move->x, 1.0f);
}

TEST(PlayerMove, OtherKeysDoNotQuit) {
    Walker p;
    p.w.input().key_event("Return", true);
    p.w.input().key_event("W", true);
    p.frames(3);
    EXPECT_FALSE(p.w.quit_requested());
}

TEST(PlayerMove, WalkAndWalkBackFollowTheForwardInput) {
    struct Case {
        float vertical;
        float walk, walk_back;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f},
        {0.5f, 0.5f, 0.0f},
        {0.1f, 0.1f, 0.0f},  // 0.1f is a little over 0.1 in double precision
        {0.05f, 0.0f, 0.05f},
        {0.0f, 0.0f, 0.0f},
        {-0.7f, 0.0f, -0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        Walker p;
        p.w.input().set_axis("Vertical", c.vertical);
        p.frames(2);  // read at the end of one frame, used in the next
        EXPECT_FLOAT_EQ(p.anim->get_float("Walk"), c.walk);
        EXPECT_FLOAT_EQ(p.anim->get_float("WalkBack"), c.walk_back);
    }
}

TEST(PlayerMove, MovesAFrameAfterTheInputAtItsSpeeds) {
    Walker p;
    p.w.input().set_axis("Vertical", 0.5f);
    p.w.input().set_axis("Horizontal", -1.0f);
    p.frames(1);
    EXPECT_NEAR(p.player->transform().position().z, 0.0f, 1e-6f);
    p.frames(1);
    Vec3 f = p.player->transform().forward();
    float turned = std::atan2(f.x, f.z) * 57.2957795f;
    EXPECT_NEAR(turned, -100.0f * kDt, 1e-3f);
    EXPECT_NEAR(p.player->transform().position().z, 0.5f * 17.0f * kDt, 1e-4f);
}

TEST(PlayerMove, SinksUntilTheProbeFindsTheGround) {
    Walker p;
    p.player->transform().set_position({0, 2.0f, 0});
    p.frames(120);  // a ray of 0.5 m finds the ground from 0.5 m up: 1.5 m at 1 m/s
    float y = p.player->transform().position().y;
    EXPECT_NEAR(y, 0.5f, 0.03f);
    p.frames(60);
    EXPECT_NEAR(p.player->transform().position().y, y, 1e-6f);

    p.move->ground = 0;  // nothing counts as ground
    p.frames(30);
    EXPECT_NEAR(p.player->transform().position().y, y - 0.5f, 1e-3f);
}

TEST(PlayerMove, TheRunButtonKeepsHimRunning) {
    Walker p;
    p.move->BoostRun();
    p.w.input().set_axis("Vertical", -0.5f);
    p.frames(2);
    EXPECT_EQ(p.move->boost, 1);
    EXPECT_FLOAT_EQ(p.move->frwd, 0.5f);
    EXPECT_FLOAT_EQ(p.anim->get_float("Walk"), 0.5f);
    p.w.input().set_axis("Vertical", 0.0f);
    p.frames(2);
    EXPECT_FLOAT_EQ(p.move->frwd, 1.0f);
    EXPECT_TRUE(p.move->isboost);
}

TEST(PlayerMove, ThePauseButtonShowsThePanel) {
    Walker p;
    GameObject* panel = p.w.create("PausePanel");
    panel->set_active(false);
    p.move->pausePanel = &panel->transform();
    p.move->clickPause();
    EXPECT_TRUE(panel->active_self());
}

}  // namespace
}  // namespace furrow
