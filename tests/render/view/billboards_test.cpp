// Particles as camera-facing quads: all systems in one list, far to near, facing the camera and
// front-facing on screen, only from active systems and only in view; they fade in and out.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/effects/particle_system.hpp"
#include "platform/world.hpp"
#include "render/view/billboards.hpp"

namespace furrow {
namespace {

class BillboardLists : public ::testing::Test {
protected:
    // Emits `count` still particles at each of the positions, from one system.
    ParticleSystem* smoke(const std::string& name, const std::vector<Vec3>& at, float size = 1.0f) {
        GameObject* o = world_.create(name);
        auto* s = o->add_component<ParticleSystem>();
        s->stop();  // it started on being added; only the emitted particles are wanted
        s->start_speed = 0.0f;
        s->start_size = size;
        s->start_lifetime = 4.0f;
        s->seed = 7;
        for (const Vec3& p : at) {
            o->transform().set_position(p);
            s->emit(1);
        }
        s->simulate(1.0f);  // a quarter of their life: fully opaque
        return s;
    }

    Billboards gather() {
        Billboards b;
        gather_billboards(world_, view_, b);
        return b;
    }

    World world_;
    CameraView view_ = make_camera_view({0, 2, 0}, quat_from_euler({10, 30, 0}), 60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
};

TEST_F(BillboardLists, EverySystemGoesIntoOneListFromTheFarthestToTheNearest) {
    const Vec3 eye = view_.position, ahead = view_.forward;
    smoke("Dust", {eye + ahead * 5.0f, eye + ahead * 25.0f});
    smoke("Smoke", {eye + ahead * 15.0f, eye + ahead * 40.0f + view_.right * 2.0f});
    const Billboards b = gather();
    EXPECT_EQ(b.systems, 2);
    ASSERT_EQ(b.particle_count(), 4);
    EXPECT_EQ(b.indices.size(), 24u);
    float last = 1e9f;
    for (int i = 0; i < b.particle_count(); ++i) {
        Vec3 centre(0.0f);
        for (int k = 0; k < 4; ++k) centre += b.vertices[i * 4 + k].position * 0.25f;
        const float depth = glm::dot(centre - view_.position, view_.forward);
        EXPECT_LE(depth, last);
        last = depth;
    }
}

TEST_F(BillboardLists, QuadsFaceTheCameraAndAreFrontFacingOnScreen) {
    smoke("Dust", {view_.position + view_.forward * 10.0f + view_.up * 1.0f}, 2.0f);
    const Billboards b = gather();
    ASSERT_EQ(b.particle_count(), 1);
    const Vec3 a = b.vertices[b.indices[0]].position, c = b.vertices[b.indices[1]].position, d = b.vertices[b.indices[2]].position;
    // The quad's plane is square to the view direction, and it is the particle's size across.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(glm::cross(c - a, d - a)), view_.forward)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.vertices[0].position, b.vertices[1].position), 2.0f, 1e-5f);
    for (std::size_t t = 0; t < b.indices.size(); t += 3) {
        glm::vec2 p[3];
        for (int k = 0; k < 3; ++k) p[k] = glm::vec2(to_clip(view_, b.vertices[b.indices[t + k]].position));
        EXPECT_GT((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y), 0.0f);
    }
}

TEST_F(BillboardLists, OnlyActiveSystemsAndParticlesInViewAreDrawn) {
    ParticleSystem* off = smoke("Off", {view_.position + view_.forward * 10.0f});
    off->game_object().set_active(false);
    smoke("Behind", {view_.position - view_.forward * 10.0f});
    ParticleSystem* disabled = smoke("Disabled", {view_.position + view_.forward * 12.0f});
    disabled->set_enabled(false);
    smoke("Seen", {view_.position + view_.forward * 8.0f});
    const Billboards b = gather();
    EXPECT_EQ(b.systems, 1);
    EXPECT_EQ(b.particle_count(), 1);
}

TEST(ParticleFade, ComesInQuicklyAndThinsOutTowardTheEnd) {
    EXPECT_FLOAT_EQ(particle_fade(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(particle_fade(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(particle_fade(1.0f), 0.0f);
    EXPECT_GT(particle_fade(0.05f), 0.0f);
    EXPECT_LT(particle_fade(0.05f), 1.0f);
    EXPECT_GT(particle_fade(0.7f), particle_fade(0.9f));
    EXPECT_FLOAT_EQ(particle_fade(2.0f), 0.0f) << "an overdue particle is gone, not negative";
}

}  // namespace
}  // namespace furrow
