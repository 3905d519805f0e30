/*
 * Holds two independent behaviours that draw from the world's random generator at start. One keeps
 * its draws as phases and nudges its object every frame; the other uses its draw once, to activate
 * a list entry.
 */
#include "episodes/scenery.hpp"

#include <cmath>

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr int kDraws = 10000;  // the draw is 0..9999, then taken modulo the candidates

}  // namespace

void RandomPosition::on_first_frame() {
    Random& random = world().random();
    rangeX = random.range(0.0f, x);
    rangeY = random.range(0.0f, y);
    rangeZ = random.range(0.0f, z);
}

void RandomPosition::on_frame() {
    float t = static_cast<float>(game_time().time);
    float dt = game_time().delta_time;
    Vec3 offset(dt * std::sin(t + rangeX) * x, dt * std::sin(t + rangeY) * y, dt * std::sin(t + rangeZ) * z);
    // The step is added to the current position, not to a stored origin. With dt 0.02 and x 1 it
    // is at most 0.02 × 0.02 = 0.0004 units.
    transform().set_position(transform().position() + offset * dt);
}

void RandomPosition::fields(FieldVisitor& v) {
    v("fps", fps);
    v("x", x);
    v("y", y);
    v("z", z);
    v("rangeX", rangeX);
    v("rangeY", rangeY);
    v("rangeZ", rangeZ);
}

void RendomController::on_load() {
    int n = world().random().range(0, kDraws);
    // The modulo by an empty list would be undefined: say so and show nothing.
    if (randCollections.empty()) {
        log_error(name() + ": RendomController has no candidates to show");
        return;
    }
    // With 3 candidates a draw of 10 gives 10 % 3 = 1, the second entry.
    randCollections[static_cast<std::size_t>(n) % randCollections.size()]->game_object().set_active(true);
}

void RendomController::fields(FieldVisitor& v) { v("randCollections", randCollections); }

}  // namespace furrow
