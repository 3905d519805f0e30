/*
 * Simulates particles on the CPU, one step per frame. on_frame passes the frame time to simulate,
 * which moves and ages the living particles, removes the expired ones and then, while playing,
 * spawns new ones from a fractional emission count. play and stop govern only the emission cycle;
 * particles already alive carry on until they expire or clear removes them. Each way of spawning
 * seeds the generator first, and spawn keeps the total within max_particles.
 */
#include "platform/effects/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kGravity = 9.81f;
// Frame times are floats: sixty steps of 1/60 s add up to a hair under a second.
constexpr float kAgeSlack = 1e-5f;

// A unit vector at most `half_angle` degrees off `axis`, uniform over the cone's cap.
Vec3 in_cone(const Vec3& axis, float half_angle, Random& random) {
    float cos_max = std::cos(glm::radians(std::clamp(half_angle, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, is what makes the directions uniform over the cap;
    // even angles would crowd around the axis. A half angle of 60 degrees draws from 0.5 to 1.
    float cos_theta = random.range(cos_max, 1.0f);
    float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    float phi = random.range(0.0f, glm::two_pi<float>());
    // The helper must not be parallel to the axis, or the cross product would be zero and
    // normalizing it would give NaN. The axis itself has to come in at unit length.
    Vec3 helper = std::abs(axis.y) < 0.9f ? kUp : kRight;
    Vec3 u = glm::normalize(glm::cross(axis, helper));
    Vec3 w = glm::cross(axis, u);
    return axis * cos_theta + (u * std::cos(phi) + w * std::sin(phi)) * sin_theta;
}

Vec3 in_ball(float radius, Random& random) {
    // Returns without drawing a number, so a given seed yields a different sequence for radius 0
    // than for a positive radius.
    if (radius <= 0.0f) return Vec3(0.0f);
    // Rejection keeps the points uniform; a few tries on average.
    for (;;) {
        Vec3 p{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p * radius;
    }
}

}  // namespace

// Seeds once per component, so changing `seed` afterwards has no effect. A seed of 0 takes a draw
// from the world's generator instead. Going through 32 bits keeps a negative seed from being
// sign-extended: -1 becomes 4294967295.
void ParticleSystem::seed_generator() {
    if (seeded_) return;
    seeded_ = true;
    std::uint64_t s = seed != 0 ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))
                                : static_cast<std::uint64_t>(World::current().random().range(1, 0x7fffffff));
    random_.seed(s);
}

// Does nothing while already playing, which includes the time after a finished cycle when its last
// particles are still alive. After stop() it starts a new cycle from 0 and leaves living particles
// alone.
void ParticleSystem::play() {
    if (playing_) return;
    seed_generator();
    playing_ = true;
    cycle_over_ = false;
    cycle_time_ = 0.0f;
    emit_debt_ = 0.0;
}

void ParticleSystem::stop() {
    playing_ = false;
    emit_debt_ = 0.0;
}

void ParticleSystem::clear() { particles_.clear(); }

// Works without play(), so it has to make sure of the seeding itself. The count is still cut to
// the room left.
void ParticleSystem::emit(int count) {
    seed_generator();
    spawn(count);
}

bool ParticleSystem::is_emitting() const { return playing_ && emission_enabled && !cycle_over_; }

void ParticleSystem::spawn(int count) {
    int room = std::max(0, max_particles - particle_count());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rotation = t.rotation();
    // `direction` is in the object's own space and is turned by its rotation here. A zero vector
    // can't be normalized, so the object's up axis stands in.
    Vec3 axis = glm::dot(direction, direction) > 0.0f ? glm::normalize(rotation * direction) : rotation * kUp;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Position is drawn before velocity; swapping the two would change what a fixed seed
        // produces.
        p.position = origin + in_ball(radius, random_);
        p.velocity = in_cone(axis, spread_angle, random_) * start_speed;
        p.lifetime = start_lifetime;
        p.size = start_size;
        p.color = start_color;
        particles_.push_back(p);
    }
}

// Existing particles move before new ones spawn, so a new particle shows at its spawn point with
// age 0 and first moves in the next step. Expired ones are erased before spawning, which frees
// their room under max_particles.
void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    Vec3 gravity{0.0f, -kGravity * gravity_modifier, 0.0f};
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age + kAgeSlack >= p.lifetime; });

    // Comes after the ageing above, so a stopped system still lets its particles live out their
    // time.
    if (!playing_) return;
    float emitting_for = seconds;
    // Only the part of the step inside the cycle emits: with duration 1, cycle time 0.95 and a
    // step of 0.1, that is 0.05 s. This needs the cycle time from before the step, so it is
    // advanced further down.
    if (!looping) emitting_for = std::clamp(duration - cycle_time_, 0.0f, seconds);
    if (emission_enabled && !cycle_over_ && rate_over_time > 0.0f) {
        emit_debt_ += static_cast<double>(rate_over_time) * emitting_for;
        // The fraction is carried over: a rate of 10 with steps of 0.06 s owes 0.6, then 1.2,
        // which spawns one and keeps 0.2. The small addition lets a debt just short of a whole
        // number count as whole, and the max() below stops that from leaving a negative debt.
        double whole = std::floor(emit_debt_ + 1e-6);
        emit_debt_ = std::max(0.0, emit_debt_ - whole);
        // Past max_particles the rest is dropped anyway; the cap keeps the count an int.
        spawn(static_cast<int>(std::min(whole, static_cast<double>(std::max(max_particles, 0)))));
    }
    cycle_time_ += seconds;
    if (cycle_time_ + kAgeSlack >= duration) {
        if (looping && duration > 0.0f) {
            // Keeps the overshoot so loops don't drift: 2.1 s into a 2 s cycle continues at 0.1. A
            // duration of 0 or less takes the other branch and ends the cycle even when looping.
            cycle_time_ = std::fmod(cycle_time_, duration);
        } else {
            cycle_time_ = std::max(duration, 0.0f);
            cycle_over_ = true;
        }
    }
    // A finished system counts as playing until its last particle is gone, and only then can
    // play() start it again.
    if (cycle_over_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

// stop() alone would leave the particles in place, and they would reappear when the component is
// enabled again.
void ParticleSystem::on_disable() {
    stop();
    clear();
}

void ParticleSystem::on_frame() { simulate(game_time().delta_time); }

void ParticleSystem::fields(FieldVisitor& v) {
    v("play_on_awake", play_on_awake);
    v("looping", looping);
    v("duration", duration);
    v("emission_enabled", emission_enabled);
    v("rate_over_time", rate_over_time);
    v("start_lifetime", start_lifetime);
    v("start_size", start_size);
    v("start_color", start_color);
    v("start_speed", start_speed);
    v("direction", direction);
    v("spread_angle", spread_angle);
    v("radius", radius);
    v("gravity_modifier", gravity_modifier);
    v("max_particles", max_particles);
    v("seed", seed);
    v("is_playing", playing_);
    // Read-outs: writing them changes nothing.
    int count = particle_count();
    // The visitor gets a local copy, so a value written to it is lost when this call returns.
    v("particle_count", count);
    float t = cycle_time_;
    v("time", t);
}

void ParticleSystem::methods(MethodTable<ParticleSystem>& m) {
    m.add("Play", &ParticleSystem::play);
    m.add("Stop", &ParticleSystem::stop);
    m.add("Clear", &ParticleSystem::clear);
    m.add("Emit", &ParticleSystem::emit);
    m.add("EnableEmission", &ParticleSystem::enable_emission);
    m.add("DisableEmission", &ParticleSystem::disable_emission);
}

}  // namespace furrow
