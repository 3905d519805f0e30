#pragma once
// Position, rotation and scale of an object, local to its parent, and the parent/child links.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace furrow {

enum class Space { self, world };

class Transform final : public Component {
    FURROW_TYPE(Transform)

public:
    // Local pose.
    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
    void set_local_position(const Vec3& p) {
        local_position_ = p;
        moved();
    }
    void set_local_rotation(const Quat& q) {
        local_rotation_ = glm::normalize(q);
        moved();
    }
    void set_local_scale(const Vec3& s) {
        local_scale_ = s;
        moved();
    }
    void set_local_euler_angles(const Vec3& e) {
        local_rotation_ = quat_from_euler(e);
        moved();
    }

    // World pose.
    Vec3 position() const;
    Quat rotation() const { return world_pose().rotation; }
    Vec3 euler_angles() const { return euler_from_quat(rotation()); }
    Vec3 lossy_scale() const { return world_pose().scale; }
    void set_position(const Vec3& p);
    void set_rotation(const Quat& q);
    void set_euler_angles(const Vec3& e) { set_rotation(quat_from_euler(e)); }
    /// Sets world position, then world rotation.
    void set_position_and_rotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    glm::mat4 local_to_world() const { return world_pose().matrix; }
    glm::mat4 world_to_local() const;
    Vec3 transform_point(const Vec3& p) const;
    Vec3 inverse_transform_point(const Vec3& p) const;
    Vec3 transform_direction(const Vec3& d) const { return rotation() * d; }
    Vec3 inverse_transform_direction(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Turns by Euler angles about the object's own axes or the world's.
    void rotate(const Vec3& euler, Space space = Space::self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::self);
    /// Turns about a world axis through a world point.
    void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& delta, Space space = Space::self);
    /// Turns forward toward the world point, keeping up as close to `up` as possible.
    void look_at(const Vec3& target, const Vec3& up = kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the scene root). With `keep_world` the world pose is kept.
    void set_parent(Transform* parent, bool keep_world = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int sibling_index() const;
    Transform& root();
    /// The descendant at a path of names ("Wheels/FrontLeft"), or null. Sees inactive ones too.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& other) const;

    /// A number that stays the same for as long as the world pose (position, rotation, scale)
    /// does: one who keeps it can skip work when it has not changed. A change may also leave the
    /// pose as it was; the number still grows then.
    std::uint64_t pose_version() const {
        world_pose();  // numbers grow when a kept pose goes out of date: keep it now
        return pose_version_;
    }

    void fields(FieldVisitor& v) override;

private:
    friend class GameObject;
    friend class World;
    // The world pose, worked out from the parent's when first asked for after a change, in the
    // same operations as without the cache, so it is the same to the bit.
    struct WorldPose {
        glm::mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    const WorldPose& world_pose() const {
        if (!world_valid_) refresh_world_pose();
        return world_;
    }
    void refresh_world_pose() const;
    /// The local pose or the parent changed: this world pose and those below are out of date.
    void moved();

    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Out of date here means out of date in every descendant too, so moved() stops early.
    mutable WorldPose world_;
    mutable bool world_valid_ = false;
    std::uint64_t pose_version_ = 1;
};

}  // namespace furrow
