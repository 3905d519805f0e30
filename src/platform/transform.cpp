/*
 * Keeps each object's pose relative to its parent and works out the world pose from it on demand.
 * Setters given world values convert them through the parent into local ones, store those and call
 * moved(), which marks the cached pose here and below as out of date. The next world read goes up
 * to the nearest ancestor still up to date and rebuilds downward. Code that writes a local field
 * directly must therefore call moved() afterwards, or readers keep getting the old pose.
 */
#include "platform/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.hpp"

namespace furrow {

void Transform::refresh_world_pose() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                  glm::scale(glm::mat4(1.0f), local_scale_);
    if (parent_) {
        // Asking the parent first brings every ancestor up to date, so a valid pose never sits
        // below an invalid one; moved() relies on that.
        const WorldPose& p = parent_->world_pose();
        world_.matrix = p.matrix * m;
        world_.rotation = p.rotation * local_rotation_;
        // Scales multiply axis by axis and ignore rotation. Under a parent scaled (2,1,1), a child
        // turned 90 degrees about z is really stretched along its own y, as the matrix shows,
        // while this still says (2,1,1).
        world_.scale = p.scale * local_scale_;
    } else {
        world_.matrix = m;
        world_.rotation = local_rotation_;
        world_.scale = local_scale_;
    }
    world_valid_ = true;
}

void Transform::moved() {
    if (!world_valid_) return;
    world_valid_ = false;
    // Several changes with no world read between them count once, because the later calls return
    // above.
    ++pose_version_;
    for (Transform* c : children_) c->moved();
}

glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

Vec3 Transform::position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }

Vec3 Transform::transform_point(const Vec3& p) const { return Vec3(local_to_world() * glm::vec4(p, 1.0f)); }

Vec3 Transform::inverse_transform_point(const Vec3& p) const { return Vec3(world_to_local() * glm::vec4(p, 1.0f)); }

void Transform::set_position(const Vec3& p) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    moved();
}

void Transform::set_rotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding from building up over repeated turns.
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    moved();
}

void Transform::set_position_and_rotation(const Vec3& p, const Quat& q) {
    set_position(p);
    set_rotation(q);
}

void Transform::rotate(const Vec3& euler, Space space) {
    Quat turn = quat_from_euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::self)
        set_local_rotation(local_rotation_ * turn);
    else
        set_rotation(turn * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat turn = quat_angle_axis(degrees, axis);
    if (space == Space::self)
        set_local_rotation(local_rotation_ * turn);
    else
        set_rotation(turn * rotation());
}

void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
    Quat turn = quat_angle_axis(degrees, axis);
    // A half turn about y through (1,0,0) takes an object at (3,0,0) from offset (2,0,0) to
    // (-2,0,0), so to (-1,0,0).
    set_position(point + turn * (position() - point));
    set_rotation(turn * rotation());
}

void Transform::translate(const Vec3& delta, Space space) {
    set_position(position() + (space == Space::self ? rotation() * delta : delta));
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(quat_look_rotation(dir, up));
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a cycle
    // The world pose has to be read before reparent(), since afterwards the same getters answer
    // for the new parent.
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = lossy_scale();
    game_object().reparent(parent ? &parent->game_object() : nullptr);
    if (keep_world) {
        set_position(p);
        set_rotation(q);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1.0f);
        // World scale 3 under a parent of scale 2 gives local 1.5. An axis where the parent's
        // scale is 0 takes the world value undivided.
        set_local_scale(Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z));
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) throw_missing("child Transform");
    return children_[static_cast<std::size_t>(index)];
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Goes down one name per step, taking the first child that matches and never backtracking to a
// later one of the same name. An empty path gives this object itself.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->game_object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// An object counts as a child of itself here.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::fields(FieldVisitor& v) {
    Vec3 euler = local_euler_angles();
    Vec3 before = euler;
    v("position", local_position_);
    v("rotation", euler);
    v("scale", local_scale_);
    // Written back only if the visitor changed the angles, so a plain read doesn't push the
    // quaternion through a lossy round trip.
    if (euler != before) set_local_euler_angles(euler);
    moved();  // the visitor may have written any of them
}

}  // namespace furrow
