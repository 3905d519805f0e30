// Particle systems in a tiny scene: the rate and lifetime decide how many live, stop and
// emission off end new ones, the count stays bounded, a one-shot cycle ends by itself, and the
// same seed gives the same particles.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/effects/particle_system.hpp"
#include "platform/log.hpp"
#include "platform/type_registry.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The tests build a system through the fixture, step the world by fixed frames and compare the
// live count with one worked out by hand. They keep two states apart: is_emitting says whether new
// particles come, while is_playing can stay true after that, until the last particle is gone.
// Tests with several cases call SetUp again for a fresh world, which destroys the old one, so a
// reference to an earlier system must not be used afterwards.
constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        // Without this reset the new world would be built while the old one still exists, since
        // the assignment below destroys the old one last.
        world_.reset();
        world_ = std::make_unique<World>();
    }

    // A system on a new object, set up before the object wakes.
    ParticleSystem& system(const std::function<void(ParticleSystem&)>& setup = {}) {
        GameObject* o = world_->create("Dust");
        // Inactive while setup runs, so that fields such as play_on_awake and seed have their
        // values by the time the object wakes.
        o->set_active(false);
        auto* ps = o->add_component<ParticleSystem>();
        if (setup) setup(*ps);
        o->set_active(true);
        return *ps;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world_->frame(dt);
    }

    std::unique_ptr<World> world_;
};

TEST_F(Particles, TheLiveCountIsRateTimesLifetime) {
    struct Case {
        float rate, lifetime, dt;
        int frames;
        int alive;
    };
    // The count is the rate times the shorter of the lifetime and the time run: 30 x 0.5 = 15
    // after 2 s, but 10 x 1 = 10 in the row where the lifetime is 5 s and only 1 s has passed.
    const Case cases[] = {
        {10, 1.0f, kFrame, 120, 10},       // steady: one a sixth of a second, each lives 60 frames
        {30, 0.5f, kFrame, 120, 15},
        {10, 1.0f, 1.0f / 30.0f, 60, 10},  // the same at another frame rate
        {10, 5.0f, kFrame, 60, 10},        // one second in, nothing has died yet
        {0, 1.0f, kFrame, 60, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        ParticleSystem& ps = system([&](ParticleSystem& p) {
            p.rate_over_time = c.rate;
            p.start_lifetime = c.lifetime;
        });
        frames(c.frames, c.dt);
        EXPECT_EQ(ps.particle_count(), c.alive) << c.rate << "/s, " << c.lifetime << " s";
        EXPECT_TRUE(ps.is_playing());
        // Strictly less: a particle whose age equals its lifetime is already gone.
        for (const Particle& p : ps.particles()) EXPECT_LT(p.age, c.lifetime);
    }
}

TEST_F(Particles, AParticleDiesWhenItsAgeReachesItsLifetime) {
    ParticleSystem& ps = system([](ParticleSystem& p) {
        p.play_on_awake = false;
        p.start_lifetime = 0.5f;
    });
    ps.emit(3);
    // 29 frames make 0.483 s, just short of the 0.5 s lifetime.
    frames(29);
    EXPECT_EQ(ps.particle_count(), 3);
    frames(1);  // 30 frames of 1/60 s
    EXPECT_EQ(ps.particle_count(), 0);
    EXPECT_FALSE(ps.is_playing());  // emitting by hand does not start the system
}

TEST_F(Particles, StopAndEmissionOffEndNewParticles) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> act;
        // What is_playing gives right after the act: stopping ends play at once even with
        // particles alive, while switching emission off leaves the system playing.
        bool playing;
    };
    const Case cases[] = {
        {"stop", [](ParticleSystem& p) { p.stop(); }, false},
        {"emission off", [](ParticleSystem& p) { p.set_emission_enabled(false); }, true},
        {"DisableEmission by name", [](ParticleSystem& p) { call_method(p, "DisableEmission"); }, true},
        {"Stop by name", [](ParticleSystem& p) { call_method(p, "Stop"); }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        ParticleSystem& ps = system([](ParticleSystem& p) {
            p.rate_over_time = 20;
            p.start_lifetime = 1.0f;
        });
        frames(60);
        int before = ps.particle_count();
        ASSERT_GT(before, 0);
        c.act(ps);
        EXPECT_EQ(ps.is_playing(), c.playing) << c.what;
        EXPECT_FALSE(ps.is_emitting()) << c.what;
        // About 20 are alive here; ten frames are a sixth of a second, in which some three of them
        // run out.
        frames(10);
        EXPECT_LT(ps.particle_count(), before) << c.what << ": the live ones run out, none are added";
        // 70 frames since the act, longer than the 1 s lifetime, so even the youngest is gone.
        frames(60);
        EXPECT_EQ(ps.particle_count(), 0) << c.what;
    }
}

TEST_F(Particles, EmissionBackOnOrPlayAgainResumes) {
    ParticleSystem& ps = system([](ParticleSystem& p) { p.rate_over_time = 20; });
    ps.set_emission_enabled(false);
    frames(30);
    EXPECT_EQ(ps.particle_count(), 0);
    ps.set_emission_enabled(true);
    frames(30);
    // Half a second at 20 a second. Had the time with emission off been saved up, another 10 would
    // appear here.
    EXPECT_EQ(ps.particle_count(), 10);
    ps.stop();
    // Stopping leaves the live ones, so they are cleared to make the next count come from play()
    // alone.
    ps.clear();
    EXPECT_EQ(ps.particle_count(), 0);
    ps.play();
    frames(30);
    EXPECT_EQ(ps.particle_count(), 10);
}

TEST_F(Particles, PlayingAPlayingSystemChangesNothing) {
    // Long enough that one second in is still mid-cycle; a restart would then show as a time of 0.
    ParticleSystem& ps = system([](ParticleSystem& p) { p.duration = 10.0f; });
    frames(60);
    float t = ps.time();
    int n = ps.particle_count();
    ps.play();
    EXPECT_FLOAT_EQ(ps.time(), t);
    EXPECT_EQ(ps.particle_count(), n);
}

TEST_F(Particles, TheCountStaysBounded) {
    ParticleSystem& ps = system([](ParticleSystem& p) {
        // Some 16 million particles a frame at this rate, so the cap is reached at once, and with
        // a lifetime of 100 s none dies to make room.
        p.rate_over_time = 1e9f;
        p.start_lifetime = 100.0f;
        p.max_particles = 50;
    });
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_LE(ps.particle_count(), 50);
    }
    EXPECT_EQ(ps.particle_count(), 50);
    // Emitting by hand keeps to the same cap.
    ps.emit(1000);
    EXPECT_EQ(ps.particle_count(), 50);
}

TEST_F(Particles, ACycleThatDoesNotLoopEndsByItself) {
    ParticleSystem& ps = system([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 1.0f;
        p.rate_over_time = 10;
        p.start_lifetime = 0.5f;
    });
    // 60 frames are the whole duration of 1 s: emission is over, but the last particles still
    // live.
    frames(60);
    EXPECT_TRUE(ps.is_playing());
    EXPECT_FALSE(ps.is_emitting());
    int emitted = ps.particle_count();
    EXPECT_EQ(emitted, 5);  // the last half second's
    // The youngest particles were born as the cycle ended and live 30 frames, so 29 frames leave
    // some and the 30th ends both them and the play.
    frames(29);
    EXPECT_TRUE(ps.is_playing()) << "still playing while the last particles live";
    frames(1);
    EXPECT_EQ(ps.particle_count(), 0);
    EXPECT_FALSE(ps.is_playing());
}

TEST_F(Particles, PlayOnAwakeAndHiding) {
    ParticleSystem& idle = system([](ParticleSystem& p) { p.play_on_awake = false; });
    frames(30);
    EXPECT_FALSE(idle.is_playing());
    EXPECT_EQ(idle.particle_count(), 0);

    ParticleSystem& ps = system();
    frames(30);
    EXPECT_TRUE(ps.is_playing());
    EXPECT_GT(ps.particle_count(), 0);
    ps.game_object().set_active(false);
    // Checked with no frame in between: hiding stops the system and drops its particles at once,
    // and showing it starts it again just as directly.
    EXPECT_FALSE(ps.is_playing());
    EXPECT_EQ(ps.particle_count(), 0);
    ps.game_object().set_active(true);
    EXPECT_TRUE(ps.is_playing());
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
    ParticleSystem& ps = system([](ParticleSystem& p) { p.start_lifetime = 1.0f; });
    frames(30);
    int n = ps.particle_count();
    // A copy, not a reference, so it keeps the old position for the comparison after the frames.
    Vec3 first = ps.particles().front().position;
    world_->time().time_scale = 0.0f;
    frames(120);
    EXPECT_EQ(ps.particle_count(), n);
    EXPECT_EQ(ps.particles().front().position, first);
}

TEST_F(Particles, ParticlesLeaveAlongTheDirectionAtTheStartSpeed) {
    ParticleSystem& ps = system([](ParticleSystem& p) {
        p.play_on_awake = false;
        // No spread, so the path is exact: 30 frames at speed 2 cover 1 unit, taking x from 1 to 2
        // while y and z stay.
        p.spread_angle = 0.0f;
        p.start_speed = 2.0f;
        p.direction = {0.0f, 0.0f, 1.0f};
    });
    ps.transform().set_position({1.0f, 2.0f, 3.0f});
    ps.transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // forward turns to +X
    ps.emit(1);
    frames(30);
    const Particle& p = ps.particles().front();
    EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(p.age, 0.5f, 1e-5f);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    // Returns copied positions because the next run's SetUp destroys the world that held the
    // particles.
    auto run = [&](int seed) {
        SetUp();
        ParticleSystem& ps = system([&](ParticleSystem& p) {
            p.seed = seed;
            p.radius = 0.5f;
            p.rate_over_time = 30;
        });
        frames(45);
        std::vector<Vec3> out;
        for (const Particle& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    std::vector<Vec3> a = run(7), b = run(7), c = run(8);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Seed 0 draws from the world's generator, which a fresh world starts the same way.
    EXPECT_EQ(run(0), run(0));
}

}  // namespace
}  // namespace furrow
