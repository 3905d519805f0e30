#pragma once
// Cameras and how they move: the orbit camera's input, and cameras that move by themselves
// (circling the chosen vehicle in the garage, circling a centre point, gliding into a set pose
// before turning slowly), in scaled frame time.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class OrbitCamera;

/// Feeds the drivetrain package's orbit camera on this object with the input axes "Horizontal"
/// and "Vertical" every physics step, while both axis names are set (their values are not used).
class BasicCameraInput : public Behaviour {
    FURROW_TYPE(BasicCameraInput)

public:
    Ref<OrbitCamera> cam;  // taken from this object before the first frame
    std::string xInputAxis = "Horizontal";
    std::string yInputAxis = "Vertical";

    void on_first_frame() override;
    void on_physics_step() override;
    void fields(FieldVisitor& v) override;
};

/// Circles the vehicle chosen in the garage: faces it, then slides along its own right axis by
/// 1 unit a second, so it goes round while looking at it.
class CamRotate : public Behaviour {
    FURROW_TYPE(CamRotate)

public:
    Ref<GameObject> _Limos;  // the vehicle container
    Ref<Transform> Target;   // its child at index "Auto", taken before the first frame

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Circles its object around the centre point's position, about the world up axis, at
/// 14 degrees a second.
class cam_rotate : public Behaviour {
    FURROW_TYPE(cam_rotate)

public:
    Ref<GameObject> centerpoint;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Glides a camera toward a pose (rotation, then position, by the frame time's share each frame)
/// until it has pitched far enough down, and from then on turns it about the world up axis at
/// 15 degrees a second.
class cameraposition : public Behaviour {
    FURROW_TYPE(cameraposition)

public:
    Ref<GameObject> Cameraa;            // the camera that is moved
    Ref<GameObject> Targetedpofrocame;  // the pose to glide to
    bool camLerp = true;                // true while gliding

    /// A button handler kept for the scenes that wire it; the slow turn it would start runs on
    /// its own once the glide ends, so it does nothing.
    void FadingCamera();

    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<cameraposition>& m);
};

}  // namespace furrow
