/*
 * Exposes a camera's settings to a field visitor and picks a camera by scanning a world, skipping
 * disabled ones and returning null when none qualifies.
 */
#include "platform/render_model/camera.hpp"

#include "platform/world.hpp"

namespace furrow {

void Camera::fields(FieldVisitor& v) {
    v("field_of_view", field_of_view);
    v("near_clip", near_clip);
    v("far_clip", far_clip);
    v("clear_color", clear_color);
    v("depth", depth);
}

Camera* active_camera(const World& world) {
    Camera* best = nullptr;
    // The strict comparison keeps the first camera found when depths tie: of 0, 5, 5 the second
    // wins.
    for (Camera* c : world.find_all<Camera>())
        if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Camera* active_camera() { return active_camera(World::current()); }

Camera* main_camera(const World& world) {
    for (Camera* c : world.find_all<Camera>())
        if (c->enabled() && c->game_object().compare_tag("MainCamera")) return c;
    return nullptr;
}

Camera* main_camera() { return main_camera(World::current()); }

}  // namespace furrow
