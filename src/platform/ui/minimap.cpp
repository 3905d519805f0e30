/*
 * Turns the current state of the world into a list of dots to draw. A centre transform is picked
 * first and its heading over the ground measured; then each shown marker's offset from it is
 * rotated, pulled in to the rim if too far, and scaled into the widget's square. Nothing is kept
 * between calls.
 */
#include "platform/ui/minimap.hpp"

#include <algorithm>
#include <cmath>

#include "platform/minimap_marker.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// Where a transform faces over the ground, degrees clockwise from +Z. A camera looking straight
// down faces where its up points.
float ground_heading(const Transform& t) {
    Vec3 f = t.forward();
    Vec2 g{f.x, f.z};
    if (glm::length(g) < 1e-4f) {
        Vec3 u = t.up();
        g = {u.x, u.z};
    }
    if (glm::length(g) < 1e-6f) return 0.0f;
    // x goes first so that +Z gives 0 and +X gives 90 degrees.
    return wrap_degrees(std::atan2(g.x, g.y) * kDegreesPerRadian);
}

const Transform* centre_of(const Minimap& map, const World& world) {
    if (const GameObject* o = map.follow.get(); o && o->active_in_hierarchy()) return &o->transform();
    if (const Camera* c = active_camera(world)) return &c->transform();
    return nullptr;
}

}  // namespace

void Minimap::fields(FieldVisitor& v) {
    v("world_radius", world_radius);
    v("follow", follow);
    v("heading_up", heading_up);
    v("marker_size", marker_size);
    v("color", color);
    v("rim_color", rim_color);
}

MinimapView minimap_view(const Minimap& map, const World& world) {
    MinimapView view;
    const Transform* centre = centre_of(map, world);
    if (!centre) return view;
    view.has_centre = true;
    view.centre = centre->position();
    view.heading = ground_heading(*centre);
    view.arrow_angle = map.heading_up ? 0.0f : view.heading;

    // Map up is north, or the heading: ground offsets turn counter-clockwise by the heading then.
    const float turn = map.heading_up ? view.heading / kDegreesPerRadian : 0.0f;
    const float cs = std::cos(turn), sn = std::sin(turn);
    // A zero or negative radius would break the divisions below.
    const float radius = std::max(map.world_radius, 1e-3f);
    for (const MinimapMarker* m : world.find_all<MinimapMarker>()) {
        if (!m->shown()) continue;
        Vec3 p = m->transform().position();
        Vec2 d{p.x - view.centre.x, p.z - view.centre.z};
        // Facing +X with heading_up, cs is 0 and sn is 1, so a marker at (10, 0) moves to (0, 10),
        // straight up.
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        MinimapDot dot;
        // Taken before the clamp, so a dot on the rim still tells its real distance.
        dot.distance = glm::length(d);
        if (dot.distance > radius) {
            d *= radius / dot.distance;
            dot.on_rim = true;
        }
        // With a radius of 60, an offset of 30 gives 0.5 + 30 / 120 = 0.75.
        dot.position = Vec2(0.5f) + d / (2.0f * radius);
        dot.color = m->color;
        dot.icon = m->icon;
        dot.object = &m->game_object();
        view.markers.push_back(std::move(dot));
    }
    return view;
}

}  // namespace furrow
