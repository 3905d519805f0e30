#pragma once
// What a camera sees, as matrices: the view and projection for the engine's left-handed frame
// (the camera looks along its +z with +x on the right of the screen and +y up, in GL's clip
// space), the frustum for culling, and the sun's box over the camera's surroundings for the
// shadow map. No GL here.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/math.hpp"

namespace furrow {

class Camera;

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 view_projection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward = kForward, right = kRight, up = kUp;
    float near_clip = 0.3f, far_clip = 1000.0f;
    float tan_half_fov = 0.577f;  // of the vertical field of view
    float aspect = 1.0f;          // width over height
};

/// World to camera: the camera's position and rotation (its scale plays no part).
glm::mat4 view_matrix(const Vec3& position, const Quat& rotation);
/// Camera to clip space: a vertical field of view in degrees; depth -1 at the near plane and
/// +1 at the far one; a point on the camera's +z axis lands at the screen's centre.
glm::mat4 perspective(float fov_degrees, float aspect, float near_clip, float far_clip);
CameraView make_camera_view(const Vec3& position, const Quat& rotation, float fov_degrees, float aspect,
                            float near_clip, float far_clip);
/// The view of a scene camera on a screen of that aspect (width over height).
CameraView camera_view(const Camera& camera, float aspect);

/// Where a world point lands in normalized device coordinates (x right, y up, z depth); w < 0
/// behind the camera.
glm::vec4 to_clip(const CameraView& view, const Vec3& world);

struct Frustum {
    std::array<glm::vec4, 6> planes{};  // inside where dot(xyz, p) + w >= 0; xyz unit length

    /// False only when the sphere lies wholly outside.
    bool sees(const Vec3& centre, float radius) const;
};
Frustum frustum_of(const glm::mat4& view_projection);

/// The sun's orthographic view over a ball of `radius` around what the camera looks at.
struct ShadowView {
    glm::mat4 view_projection{1.0f};
    glm::mat4 texture_matrix{1.0f};  // world to shadow-map coordinates and depth, each 0..1
    Vec3 centre{0.0f};
    float radius = 1.0f;
};
/// `light_direction` is the way the light travels. The box moves in whole shadow-map texels so
/// that shadows do not crawl as the camera moves.
ShadowView shadow_view(const CameraView& camera, const Vec3& light_direction, float radius, int resolution);

}  // namespace furrow
