/*
 * Builds view and projection matrices, culling planes and the sun's shadow box, all as functions
 * without shared state. make_camera_view joins view_matrix and perspective into one CameraView,
 * whose combined matrix then feeds to_clip and frustum_of. shadow_view starts from such a view and
 * reuses view_matrix with the light's rotation in place of the camera's.
 */
#include "render/view/camera_view.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.hpp"
#include "platform/render_model/camera.hpp"

namespace furrow {

glm::mat4 view_matrix(const Vec3& position, const Quat& rotation) {
    // The inverse of the camera's rigid pose: camera axes become the view's x, y and z.
    const glm::mat4 turn_back = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    // The rightmost factor applies first: the point is moved relative to the camera, then turned.
    // The conjugate is the inverse only for a unit quaternion, hence the normalize above.
    return turn_back * glm::translate(glm::mat4(1.0f), -position);
}

// The clamps keep the tangent finite and every divisor above zero, even for a zero aspect or a far
// plane before the near one. With near 1 and far 3, z = 1 gives clip z -1 over w 1, and z = 3
// gives 3 over 3, so depths -1 and +1.
glm::mat4 perspective(float fov_degrees, float aspect, float near_clip, float far_clip) {
    const float f = 1.0f / std::tan(glm::radians(std::clamp(fov_degrees, 1.0f, 179.0f)) * 0.5f);
    const float n = std::max(near_clip, 1e-4f);
    const float fa = std::max(far_clip, n * 1.001f);
    glm::mat4 p(0.0f);
    p[0][0] = f / std::max(aspect, 1e-4f);
    p[1][1] = f;
    // Left-handed: the camera looks along +z, so clip w is +z and depth grows with z.
    p[2][2] = (fa + n) / (fa - n);
    p[2][3] = 1.0f;
    p[3][2] = -2.0f * fa * n / (fa - n);
    return p;
}

CameraView make_camera_view(const Vec3& position, const Quat& rotation, float fov_degrees, float aspect,
                            float near_clip, float far_clip) {
    CameraView v;
    v.view = view_matrix(position, rotation);
    v.projection = perspective(fov_degrees, aspect, near_clip, far_clip);
    v.view_projection = v.projection * v.view;
    v.position = position;
    const Quat q = glm::normalize(rotation);
    v.forward = q * kForward, v.right = q * kRight, v.up = q * kUp;
    // The same clamps as in perspective; change them together, or the stored values no longer
    // describe the matrix.
    v.near_clip = std::max(near_clip, 1e-4f);
    v.far_clip = std::max(far_clip, v.near_clip * 1.001f);
    v.tan_half_fov = std::tan(glm::radians(std::clamp(fov_degrees, 1.0f, 179.0f)) * 0.5f);
    v.aspect = aspect;
    return v;
}

CameraView camera_view(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    return make_camera_view(t.position(), t.rotation(), camera.field_of_view, aspect, camera.near_clip, camera.far_clip);
}

glm::vec4 to_clip(const CameraView& view, const Vec3& world) {
    glm::vec4 c = view.view_projection * glm::vec4(world, 1.0f);
    // Keeps w undivided, as it is the distance along the camera's forward axis. Behind the camera
    // the division flips x and y, so check w's sign before using them. A point level with the
    // camera has w near 0 and comes back undivided.
    if (std::abs(c.w) > 1e-12f) return {c.x / c.w, c.y / c.w, c.z / c.w, c.w};
    return c;
}

// A sphere outside near a corner of the frustum can still pass all six tests, so true means only
// that it may be visible.
bool Frustum::sees(const Vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// A point is inside when -w <= x, y, z <= w in clip space; each inequality becomes a sum or
// difference of matrix rows. glm indexes columns first, so row gathers one element from each
// column.
Frustum frustum_of(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : f.planes) {
        const float len = glm::length(Vec3(p));
        // Scales the offset along with the normal, so that sees can compare plane distances with a
        // radius in world units.
        if (len > 1e-12f) p /= len;
    }
    return f;
}

ShadowView shadow_view(const CameraView& camera, const Vec3& light_direction, float radius, int resolution) {
    ShadowView s;
    s.radius = std::max(radius, 0.1f);
    Vec3 dir = glm::length(light_direction) > 1e-6f ? glm::normalize(light_direction) : -kUp;
    // A light that is nearly vertical would be parallel to kUp and leave the rotation undefined,
    // so another up is used.
    const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    const Quat turn = quat_look_rotation(dir, up);
    // Most of the ball lies ahead of the camera, where the eye looks.
    Vec3 centre = camera.position + camera.forward * (s.radius * 0.75f);
    // Snap the centre across the light to whole texels.
    const float texel = 2.0f * s.radius / static_cast<float>(std::max(resolution, 1));
    // In the light's axes x and y run across the map, and z along the light needs no snapping.
    // With radius 32 and resolution 1024 a texel is 0.0625, so x = 10.04 becomes 161 texels,
    // 10.0625.
    Vec3 local = glm::conjugate(turn) * centre;
    local.x = std::round(local.x / texel) * texel;
    local.y = std::round(local.y / texel) * texel;
    s.centre = turn * local;
    const glm::mat4 view = view_matrix(s.centre, turn);
    // Casters up to two radii toward the sun still land in the map.
    const float depth = s.radius * 2.0f;
    // The view already puts the centre at the origin, so scaling is enough: x and y within one
    // radius, and z within two, land in -1..1.
    glm::mat4 ortho(1.0f);
    ortho[0][0] = 1.0f / s.radius;
    ortho[1][1] = 1.0f / s.radius;
    ortho[2][2] = 1.0f / depth;
    s.view_projection = ortho * view;
    // Halves first, then shifts by 0.5, taking -1..1 to 0..1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    s.texture_matrix = bias * s.view_projection;
    return s;
}

}  // namespace furrow
