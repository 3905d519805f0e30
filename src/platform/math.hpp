#pragma once
// Vectors and rotations. Y is up, +Z forward, +X right (left-handed); angles are degrees.
// Euler angles apply z, then x, then y, and read back in [0, 360).

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace furrow {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// The rotation that turns by z about Z, then by x about X, then by y about Y (clockwise when
/// looking along the axis, as a left-handed frame turns).
Quat quat_from_euler(const Vec3& degrees);
/// Euler angles of a rotation, each in [0, 360).
Vec3 euler_from_quat(const Quat& q);
/// A rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat quat_angle_axis(float degrees, const Vec3& axis);
/// The rotation whose forward (+Z) points along `forward` with its up as close to `up` as possible.
Quat quat_look_rotation(const Vec3& forward, const Vec3& up = kUp);
/// The angle between two rotations in degrees, 0..180.
float quat_angle(const Quat& a, const Quat& b);

/// `current` turned toward `target` by at most `max_radians` (in the plane of the two), its length
/// moved toward the target's by at most `max_length`. A zero vector only changes length.
Vec3 rotate_towards(const Vec3& current, const Vec3& target, float max_radians, float max_length);

/// Wraps an angle into [0, 360).
float wrap_degrees(float degrees);
/// Shortest signed difference from `from` to `to` in degrees, -180..180.
float delta_degrees(float from, float to);

/// The value, or 0 when it is NaN or infinite (a broken input must not reach the physics).
inline float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace furrow
