#pragma once
// Scene dressing: objects that face a target, a spinning part, a renderer cycling through
// materials, an object that fades out and hides when the camera comes close, and the scene
// helper that only sets the time scale back to normal.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Camera;
class MeshRenderer;

/// Keeps its object facing the target object, every frame.
class CamTarget : public Behaviour {
    FURROW_TYPE(CamTarget)

public:
    Ref<GameObject> target;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// The episodes' guidance arrow: faces `_Tar`, which the episode controller sets.
class LookTar : public Behaviour {
    FURROW_TYPE(LookTar)

public:
    Ref<Transform> _Tar;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Sets the time scale to 1 before the first frame; otherwise it leaves its object as it is.
class StopRotation : public Behaviour {
    FURROW_TYPE(StopRotation)

public:
    Ref<Transform> pos;  // its own transform, set before the first frame

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Spins a part about its local x axis at rotaionSpeed degrees a second.
class RotatableObject : public Behaviour {
    FURROW_TYPE(RotatableObject)

public:
    Ref<GameObject> rotaingOject;
    int rotaionSpeed = 20;

    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Cycles its renderer's shared material through `materials`, changeInterval seconds of game
/// time each, counted from the start of the game.
class MaterialRenderer : public Behaviour {
    FURROW_TYPE(MaterialRenderer)

public:
    std::vector<std::string> materials;  // shared material names
    float changeInterval = 0.33f;
    Ref<MeshRenderer> rend;  // its own renderer, taken (and switched on) before the first frame

    /// The index into `materials` at this game time.
    std::size_t material_index(double time) const;

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
};

/// Fades an object out as the camera comes within fadeDistance of its target point and hides it
/// within hideDistance. Without a target, renderer or camera it logs why and switches itself off.
class CloseCameraFade : public Behaviour {
    FURROW_TYPE(CloseCameraFade)

public:
    Ref<Camera> camera;
    Ref<Transform> cameraTarget;
    Ref<MeshRenderer> renderer;
    float fadeDistance = 2.0f;
    float hideDistance = 1.0f;

    /// Fills what is unset: its own transform, its own renderer, the main camera.
    void Setup();
    /// The alpha at distance d from the camera (1 at fadeDistance and beyond).
    float alpha_at(float d) const;

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<CloseCameraFade>& m);
};

}  // namespace furrow
