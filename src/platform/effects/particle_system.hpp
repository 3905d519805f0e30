#pragma once
// Particle systems as the game drives them (play, stop, emission on and off) with a small CPU
// simulation of the live particles, which the desktop renderer draws as billboards. Particles
// live in world space and run on scaled time, so a paused game freezes its smoke and dust.

#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/random.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;       // seconds since it was emitted
    float lifetime = 1.0f;  // it dies when its age reaches this
    float size = 1.0f;
    Color color{1.0f};
};

class ParticleSystem : public Behaviour {
    FURROW_TYPE(ParticleSystem)

public:
    /// Starts playing when its object becomes active.
    bool play_on_awake = true;
    /// Emits again after each `duration`; otherwise emission ends after one.
    bool looping = true;
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool emission_enabled = true;
    /// Particles per second while emitting.
    float rate_over_time = 10.0f;
    float start_lifetime = 5.0f;
    float start_size = 1.0f;
    Color start_color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Metres per second along the emission direction.
    float start_speed = 5.0f;
    /// Emission direction in the object's own axes.
    Vec3 direction{0.0f, 1.0f, 0.0f};
    /// Half-angle in degrees of the cone particles leave in around `direction`.
    float spread_angle = 25.0f;
    /// Particles start at random inside a sphere of this radius around the object (0: at its
    /// position).
    float radius = 0.0f;
    /// Multiple of 9.81 m/s² pulling particles down.
    float gravity_modifier = 0.0f;
    /// No more particles than this live at once; emission beyond it is dropped.
    int max_particles = 1000;
    /// Seed of the system's own generator; 0 draws one from the world's generator on first play.
    int seed = 0;

    /// Starts emitting from the beginning of a cycle. Playing a system that plays changes nothing.
    void play();
    /// Stops emitting; the live particles run out their lifetime.
    void stop();
    /// Removes every live particle (playing or not).
    void clear();
    /// Emits `count` particles at once (within max_particles), playing or not.
    void emit(int count);
    void set_emission_enabled(bool enabled) { emission_enabled = enabled; }
    void enable_emission() { emission_enabled = true; }
    void disable_emission() { emission_enabled = false; }

    /// Between play() and stop(); a system that does not loop also stops by itself once its
    /// cycle is over and its last particle has died.
    bool is_playing() const { return playing_; }
    /// Playing, emission on, and inside its emission cycle.
    bool is_emitting() const;
    int particle_count() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current emission cycle.
    float time() const { return cycle_time_; }

    /// Advances the simulation: ages and moves the particles, drops the dead ones, then emits.
    void simulate(float seconds);

    void on_enable() override;
    void on_disable() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<ParticleSystem>& m);

private:
    void seed_generator();
    void spawn(int count);

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool cycle_over_ = false;  // a system that does not loop has emitted its one cycle
    float cycle_time_ = 0.0f;
    double emit_debt_ = 0.0;  // particles owed by the rate, carried between frames
};

}  // namespace furrow
