#include "platform/math.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace furrow {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

}  // namespace

// In a left-handed frame a positive angle turns clockwise when seen along the axis, which in
// glm's right-handed formulas is the same quaternion with the same sign: q = (cos a/2, sin a/2 * axis).
// So the rotation matrices coincide; only the handedness of what "forward" means differs.
Quat quat_angle_axis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat quat_from_euler(const Vec3& degrees) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quat qx = quat_angle_axis(degrees.x, kRight);
    Quat qy = quat_angle_axis(degrees.y, kUp);
    Quat qz = quat_angle_axis(degrees.z, kForward);
    return qy * qx * qz;
}

Vec3 euler_from_quat(const Quat& q_in) {
    Quat q = glm::normalize(q_in);
    // R = Ry * Rx * Rz. With c = cos, s = sin: m02 = sy cx, m22 = cy cx, m12 = -sx,
    // m00 = cy cz + sy sx sz, m20 = cy sx sz - sy cz.
    glm::mat3 m = glm::mat3_cast(q);  // glm is column-major: m[col][row]
    float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    // First y. Looking straight up or down, y and z turn about the same axis: all of it goes
    // into y, as m00 and m20 then hold cos and sin of y - z (or y + z).
    float y = cx > 1e-6f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    // Then x and z from Ry(-y) * R = Rx * Rz, whose elements stay well conditioned next to ±90
    // (asin and the atan2 of two tiny values would not).
    float cy = std::cos(y), sy = std::sin(y);
    float r00 = cy * m[0][0] - sy * m[0][2];  // cz
    float r01 = cy * m[1][0] - sy * m[1][2];  // -sz
    float r22 = sy * m[2][0] + cy * m[2][2];  // cx
    float x = std::atan2(-m[2][1], r22);
    float z = std::atan2(-r01, r00);
    return {wrap_degrees(x * kRadToDeg), wrap_degrees(y * kRadToDeg), wrap_degrees(z * kRadToDeg)};
}

Quat quat_look_rotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right vector perpendicular to forward.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where X, Y and Z go
    return glm::normalize(glm::quat_cast(m));
}

float quat_angle(const Quat& a, const Quat& b) {
    // From the turn between them: acos of their dot product cannot resolve angles below ~0.05 degrees.
    Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    float s = glm::length(Vec3(d.x, d.y, d.z));
    return 2.0f * std::atan2(s, std::fabs(d.w)) * kRadToDeg;
}

float wrap_degrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w == 0.0f ? 0.0f : w;  // no -0
}

float delta_degrees(float from, float to) {
    float d = wrap_degrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

Vec3 rotate_towards(const Vec3& current, const Vec3& target, float max_radians, float max_length) {
    float from_length = glm::length(current), to_length = glm::length(target);
    auto step_length = [max_length](float from, float to) {
        return std::fabs(to - from) <= max_length ? to : from + std::copysign(max_length, to - from);
    };
    if (from_length < 1e-6f || to_length < 1e-6f) {
        Vec3 d = target - current;
        float l = glm::length(d);
        return l <= max_length || l < 1e-9f ? target : current + d / l * max_length;
    }
    Vec3 a = current / from_length, b = target / to_length;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        if (glm::dot(a, b) > 0.0f) return a * step_length(from_length, to_length);
        // Opposite directions: any axis across them turns one into the other.
        axis = glm::cross(a, std::fabs(a.y) < 0.9f ? kUp : kRight);
    }
    axis = glm::normalize(axis);
    float turn = std::min(angle, std::max(max_radians, 0.0f));
    // Rodrigues' rotation of a about the axis, which takes a toward b.
    Vec3 turned = a * std::cos(turn) + glm::cross(axis, a) * std::sin(turn) +
                  axis * glm::dot(axis, a) * (1.0f - std::cos(turn));
    return glm::normalize(turned) * step_length(from_length, to_length);
}

}  // namespace furrow
