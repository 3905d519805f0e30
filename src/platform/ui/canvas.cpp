#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/world.hpp"

namespace furrow {

float reference_scale(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

void Canvas::on_load() { fit_screen(); }

void Canvas::on_frame() { fit_screen(); }

void Canvas::fit_screen() {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->game_object().get_component<Canvas>()) return;
    const DeviceSettings& d = World::current().device();
    float w = static_cast<float>(d.screen_width), h = static_cast<float>(d.screen_height);
    float s = reference_scale(w, h);
    // A canvas carried by a scene object (the farmer's joystick) still stands square on the screen.
    Transform& t = transform();
    t.set_position_and_rotation({w * 0.5f, h * 0.5f, 0.0f}, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Vec3 parent_scale = t.parent() ? t.parent()->lossy_scale() : Vec3(1.0f);
    auto per = [](float want, float parent) { return parent != 0.0f ? want / parent : want; };
    t.set_local_scale({per(s, parent_scale.x), per(s, parent_scale.y), per(1.0f, parent_scale.z)});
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
