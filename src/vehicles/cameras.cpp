#include "vehicles/cameras.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/preference_keys.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kCamRotateSlide = 1.0f;          // units a second along the camera's right
constexpr float kCircleDegreesPerSecond = 14.0f;  // cam_rotate
constexpr float kTurnDegreesPerSecond = 15.0f;    // cameraposition after the glide
constexpr float kGlideEndPitch = 0.6f;            // the rotation's x component that ends the glide

// Spherical interpolation of two position vectors: the direction turns from a toward b by the
// share t of the angle between them, and the length goes linearly from |a| to |b|.
Vec3 slerp_vectors(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    Vec3 da = a / la, db = b / lb;
    float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    float length = lerp(la, lb, t);
    if (angle < 1e-5f) return glm::normalize(da + (db - da) * t) * length;
    Vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any axis at right angles to them.
        axis = glm::cross(da, std::fabs(da.x) < 0.9f ? kRight : kUp);
    }
    return glm::angleAxis(angle * t, glm::normalize(axis)) * da * length;
}

}  // namespace

// ---- BasicCameraInput --------------------------------------------------------------------------

void BasicCameraInput::on_first_frame() { cam = game_object().get_component<OrbitCamera>(); }

void BasicCameraInput::on_physics_step() {
    if (!cam || xInputAxis.empty() || yInputAxis.empty()) return;
    // Always these two axes, whatever the names say.
    const Input& input = world().input();
    cam->set_x_input(input.axis("Horizontal"));
    cam->set_y_input(input.axis("Vertical"));
}

void BasicCameraInput::fields(FieldVisitor& v) {
    v("cam", cam);
    v("xInputAxis", xInputAxis);
    v("yInputAxis", yInputAxis);
}

// ---- CamRotate ---------------------------------------------------------------------------------

void CamRotate::on_first_frame() { Target = _Limos->transform().child(prefs().get_int(kAuto, 0)); }

void CamRotate::on_frame() {
    transform().look_at(Target->position());
    transform().translate(kRight * (kCamRotateSlide * game_time().delta_time), Space::self);
}

void CamRotate::fields(FieldVisitor& v) {
    v("_Limos", _Limos);
    v("Target", Target);
}

// ---- cam_rotate --------------------------------------------------------------------------------

void cam_rotate::on_frame() {
    transform().rotate_around(centerpoint->transform().position(), kUp,
                              kCircleDegreesPerSecond * game_time().delta_time);
}

void cam_rotate::fields(FieldVisitor& v) { v("centerpoint", centerpoint); }

// ---- cameraposition ----------------------------------------------------------------------------

void cameraposition::on_frame() {
    float dt = game_time().delta_time;
    Transform& camera = Cameraa->transform();
    if (camLerp) {
        const Transform& pose = Targetedpofrocame->transform();
        camera.set_rotation(glm::slerp(camera.rotation(), pose.rotation(), clamp01(dt)));
        camera.set_position(slerp_vectors(camera.position(), pose.position(), dt));
    }
    // Once pitched far enough the glide is over for good; the slow turn goes on from then.
    if (camera.rotation().x > kGlideEndPitch || !camLerp) {
        camLerp = false;
        camera.rotate(kUp, kTurnDegreesPerSecond * dt, Space::world);
    }
}

void cameraposition::FadingCamera() {}

void cameraposition::fields(FieldVisitor& v) {
    v("Cameraa", Cameraa);
    v("Targetedpofrocame", Targetedpofrocame);
    v("camLerp", camLerp);
}

void cameraposition::methods(MethodTable<cameraposition>& m) { m.add("FadingCamera", &cameraposition::FadingCamera); }

}  // namespace furrow
