/*
 * Small independent behaviours that do their work in on_frame and share no state between classes.
 * MaterialRenderer and CloseCameraFade find their renderer in on_first_frame, which has to run
 * before on_frame uses it. The material follows from game time alone and the fade from the current
 * distance alone, so neither builds up error from frame to frame.
 */
#include "vehicles/camera_dressing.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/log.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/render_model/mesh_renderer.hpp"
#include "platform/world.hpp"

namespace furrow {

// ---- facing a target ---------------------------------------------------------------------------

void CamTarget::on_frame() { transform().look_at(target->transform().position()); }

void CamTarget::fields(FieldVisitor& v) { v("target", target); }

void LookTar::on_frame() { transform().look_at(_Tar->position()); }

void LookTar::fields(FieldVisitor& v) { v("_Tar", _Tar); }

// ---- StopRotation ------------------------------------------------------------------------------

void StopRotation::on_first_frame() {
    game_time().time_scale = 1.0f;
    pos = &transform();
}

// It puts its own pose back on itself each frame, which changes nothing.
void StopRotation::on_frame() {
    transform().set_position(pos->position());
    transform().rotate(Vec3(0.0f));
}

void StopRotation::fields(FieldVisitor& v) { v("pos", pos); }

// ---- RotatableObject ---------------------------------------------------------------------------

void RotatableObject::on_frame() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 20 degrees a
    // second, a 0.02 s frame turns the part 0.4 degrees.
    rotaingOject->transform().rotate(kRight, game_time().delta_time * static_cast<float>(rotaionSpeed));
}

void RotatableObject::fields(FieldVisitor& v) {
    v("rotaingOject", rotaingOject);
    v("rotaionSpeed", rotaionSpeed);
}

// ---- MaterialRenderer --------------------------------------------------------------------------

std::size_t MaterialRenderer::material_index(double time) const {
    // An interval of 0 or less (or a time that is not a number) would give no index at all:
    // the first material stays.
    if (!(changeInterval > 0.0f) || materials.empty()) return 0;
    // With an interval of 0.33 and three materials, time 0.7 gives slot 2, and time 1.0 gives slot
    // 3, which wraps to index 0.
    double slot = std::floor(time / static_cast<double>(changeInterval));
    if (!std::isfinite(slot) || slot < 0.0) return 0;
    // The wrap is done in double, before the cast, so a slot too large for an integer still yields
    // a valid index.
    return static_cast<std::size_t>(std::fmod(slot, static_cast<double>(materials.size())));
}

void MaterialRenderer::on_first_frame() {
    rend = game_object().get_component<MeshRenderer>();
    rend->set_enabled(true);
}

void MaterialRenderer::on_frame() {
    // material_index returns 0 for an empty list too, so indexing without this check would read
    // past the end.
    if (materials.empty()) return;
    rend->set_shared_material(materials[material_index(game_time().time)]);
}

void MaterialRenderer::fields(FieldVisitor& v) {
    v("materials", materials);
    v("changeInterval", changeInterval);
    v("rend", rend);
}

// ---- CloseCameraFade ---------------------------------------------------------------------------

void CloseCameraFade::Setup() {
    // Only unset references are filled, so those assigned in the scene win and a repeated call
    // keeps them.
    if (!cameraTarget) cameraTarget = &transform();
    if (!renderer) renderer = game_object().get_component<MeshRenderer>();
    if (!camera) camera = main_camera();
}

float CloseCameraFade::alpha_at(float d) const {
    // This also covers equal distances: on_frame hides the object below hideDistance and gets 1
    // here otherwise, so it never reaches the division by zero.
    if (d >= fadeDistance) return 1.0f;
    // Falls linearly from 1 to 0: with the defaults 2 and 1, d = 1.25 gives 1 - 0.75 / 1 = 0.25.
    // Below hideDistance the result is negative, so on_frame returns before asking.
    return 1.0f - (fadeDistance - d) / (fadeDistance - hideDistance);
}

void CloseCameraFade::on_first_frame() {
    Setup();
    const char* problem = !cameraTarget ? "No camera target assigned. Please correct and restart."
                          : !renderer   ? "No renderer assigned. Please correct and restart."
                          : !camera     ? "No camera assigned. Please correct and restart."
                                        : nullptr;
    if (!problem) return;
    log_error(problem);
    // on_frame uses all three references unchecked, so it must not run while one is unset.
    set_enabled(false);
}

void CloseCameraFade::on_frame() {
    float d = glm::distance(cameraTarget->position(), camera->transform().position());
    if (d < hideDistance) {
        renderer->set_enabled(false);
        return;
    }
    // Brings the object back after a frame that hid it.
    renderer->set_enabled(true);
    float alpha = alpha_at(d);
    // A reference, so the assignment below changes the material itself; it is skipped while the
    // alpha stays the same.
    Color& color = renderer->material().color;
    if (color.a != alpha) color = Color(color.r, color.g, color.b, alpha);
}

void CloseCameraFade::fields(FieldVisitor& v) {
    v("camera", camera);
    v("cameraTarget", cameraTarget);
    v("renderer", renderer);
    v("fadeDistance", fadeDistance);
    v("hideDistance", hideDistance);
}

void CloseCameraFade::methods(MethodTable<CloseCameraFade>& m) { m.add("Setup", &CloseCameraFade::Setup); }

}  // namespace furrow
