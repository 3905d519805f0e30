#pragma once
// The minimap: a round map of the ground around a centre (the active camera, or a followed
// object), showing every shown minimap marker within `world_radius` metres and, clamped to the rim,
// the direction of those further away. North (+Z) is up unless `heading_up` turns the map with the
// centre's heading. `minimap_view` says what to draw; the renderer only draws it.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

class World;

class Minimap : public Behaviour {
    FURROW_TYPE(Minimap)

public:
    /// Metres of ground from the centre to the rim.
    float world_radius = 60.0f;
    /// The object the map centres on; null (or inactive): the active camera.
    Ref<GameObject> follow;
    /// Turns the map so the centre's heading points up, instead of north.
    bool heading_up = false;
    /// A marker dot's diameter, in reference pixels.
    float marker_size = 18.0f;
    /// The disc's tint and its rim's.
    Color color{0.07f, 0.14f, 0.07f, 0.68f};
    Color rim_color{0.96f, 0.91f, 0.78f, 0.9f};

    void fields(FieldVisitor& v) override;
};

/// One marker to draw.
struct MinimapDot {
    /// In the widget's square: 0..1 each way, (0, 0) bottom left, (0.5, 0.5) the centre; the rim is
    /// 0.5 away from the centre.
    Vec2 position{0.5f, 0.5f};
    /// Further than the map's radius: drawn on the rim, pointing the way.
    bool on_rim = false;
    /// Metres from the centre over the ground.
    float distance = 0.0f;
    Color color{1.0f};
    std::string icon;
    const GameObject* object = nullptr;
};

struct MinimapView {
    /// False when there is nothing to centre on (no followed object, no camera): no markers then.
    bool has_centre = false;
    Vec3 centre{0.0f};
    /// The centre's heading over the ground, degrees clockwise from north (+Z), in [0, 360).
    float heading = 0.0f;
    /// How far the player's arrow turns clockwise from the map's up: the heading when north is up,
    /// 0 when the map turns with the heading.
    float arrow_angle = 0.0f;
    /// Every shown marker, in hierarchy order.
    std::vector<MinimapDot> markers;
};

/// What the minimap shows for the world as it is now.
MinimapView minimap_view(const Minimap& map, const World& world);

}  // namespace furrow
