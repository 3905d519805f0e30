#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cstring>

#include "platform/world.hpp"

namespace furrow {
namespace {

// Equal to the bit, so that a pose left as it is is the very pose it would be set to.
template <class V>
bool same_bits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace

float reference_scale(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

void Canvas::on_load() { fit_screen(); }

void Canvas::on_frame() { fit_screen(); }

bool Canvas::under_a_canvas() {
    const std::uint64_t version = World::current().hierarchy_version();
    if (checked_at_ != version) {
        under_a_canvas_ = false;
        for (Transform* t = transform().parent(); t && !under_a_canvas_; t = t->parent())
            under_a_canvas_ = t->game_object().get_component<Canvas>() != nullptr;
        checked_at_ = version;
    }
    return under_a_canvas_;
}

void Canvas::fit_screen() {
    if (under_a_canvas()) return;
    const DeviceSettings& d = World::current().device();
    Transform& t = transform();
    const Transform* parent = t.parent();
    const ObjectId parent_id = parent ? parent->id() : ObjectId{};
    const std::uint64_t parent_pose = parent ? parent->pose_version() : 0;
    // Worked out again from the same screen and the same parent pose, the fit would be the pose
    // the canvas still has: it is left untouched, and its widgets keep their world poses.
    if (fit_ && fit_->width == d.screen_width && fit_->height == d.screen_height && fit_->parent == parent_id &&
        fit_->parent_pose == parent_pose && same_bits(t.local_position(), fit_->position) &&
        same_bits(t.local_rotation(), fit_->rotation) && same_bits(t.local_scale(), fit_->scale))
        return;
    float w = static_cast<float>(d.screen_width), h = static_cast<float>(d.screen_height);
    float s = reference_scale(w, h);
    // A canvas carried by a scene object (the farmer's joystick) still stands square on the screen.
    t.set_position_and_rotation({w * 0.5f, h * 0.5f, 0.0f}, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Vec3 parent_scale = parent ? parent->lossy_scale() : Vec3(1.0f);
    auto per = [](float want, float parent) { return parent != 0.0f ? want / parent : want; };
    t.set_local_scale({per(s, parent_scale.x), per(s, parent_scale.y), per(1.0f, parent_scale.z)});
    fit_ = Fit{d.screen_width,     d.screen_height,    parent_id,      parent_pose,
               t.local_position(), t.local_rotation(), t.local_scale()};
}

void Canvas::fields(FieldVisitor& v) { v("sort_order", sort_order); }

void Rect::fields(FieldVisitor& v) {
    v("anchor_min", anchor_min);
    v("anchor_max", anchor_max);
    v("pivot", pivot);
    v("offset", offset);
    v("size", size);
}

}  // namespace furrow
