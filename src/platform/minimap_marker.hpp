#pragma once
// The minimap marker package: a marker on a scene object puts an icon on the minimap at the
// object's position while its `active` flag is set (and the object is active in the scene).
// Behaviours move the player's guidance by switching these flags.

#include <string>

#include "platform/component.hpp"

namespace furrow {

class MinimapMarker : public Component {
    FURROW_TYPE(MinimapMarker)

public:
    /// Shown on the minimap; the flag the game's behaviours set.
    bool active = true;
    /// The icon's picture name and tint, for the minimap drawing.
    std::string icon = "marker";
    Color color{1.0f, 0.85f, 0.1f, 1.0f};

    void set_active(bool on) { active = on; }
    bool is_active() const { return active; }
    /// Drawn: the flag is set and the object is active in the scene.
    bool shown() const;

    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
