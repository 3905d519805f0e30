#pragma once
// Cameras: what the renderer draws the scene from. Of the enabled cameras on active objects the
// one with the highest depth is the active camera (the first in hierarchy order among equals);
// the main camera is the first enabled one tagged "MainCamera".

#include "platform/behaviour.hpp"

namespace furrow {

class World;

class Camera : public Behaviour {
    FURROW_TYPE(Camera)

public:
    /// Vertical field of view, degrees.
    float field_of_view = 60.0f;
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    /// The sky colour behind everything.
    Color clear_color{0.53f, 0.75f, 0.92f, 1.0f};
    /// Priority: the highest depth among the cameras that may draw wins.
    float depth = 0.0f;

    void fields(FieldVisitor& v) override;
};

/// The enabled camera of highest depth on an active object, or null.
Camera* active_camera(const World& world);
Camera* active_camera();
/// The first enabled camera tagged "MainCamera" on an active object, or null.
Camera* main_camera(const World& world);
Camera* main_camera();

}  // namespace furrow
