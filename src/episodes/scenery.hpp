#pragma once
// Scenery that livens an episode up: objects that drift gently around their place, and one
// set-up out of several picked each time the scene loads.

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

/// Drifts along each world axis by a sine of the game time with a phase drawn per axis before
/// the first frame. The step is dt × sin(t + phase) × amplitude, times dt again, so the motion
/// scales with the square of the frame time.
class RandomPosition : public Behaviour {
    FURROW_TYPE(RandomPosition)

public:
    int fps = 30;                                       // declared, not used
    float x = 1.0f, y = 2.0f, z = 3.0f;                 // amplitude factor per world axis
    float rangeX = 0.0f, rangeY = 0.0f, rangeZ = 0.0f;  // phase per axis, drawn in [0, amplitude]

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Shows one of its candidates, drawn at random when the scene loads; the candidates are
/// expected to start hidden. Without candidates it shows nothing.
class RendomController : public Behaviour {
    FURROW_TYPE(RendomController)

public:
    std::vector<Ref<Transform>> randCollections;

    void on_load() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
