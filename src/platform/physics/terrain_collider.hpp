#pragma once
// Ground: a grid of heights over a rectangle centred on `center` in the object's space. With no
// heights it is a flat rectangle at the centre's height. It is always static, even below a rigid
// body, and its samples are data a scene file can hold.

#include <vector>

#include "platform/physics/collider.hpp"

namespace furrow {

class TerrainCollider final : public Collider {
    FURROW_TYPE(TerrainCollider)

public:
    Vec3 center{0.0f};
    /// Extent along x and z (before the object's scale).
    Vec2 size{100.0f, 100.0f};
    /// Samples along x and along z, at least 2 each.
    int columns = 2;
    int rows = 2;
    /// Heights above the centre in metres, rows × columns values: row 0 at -z, each row from -x
    /// to +x. Empty means flat. A list of the wrong length is a logged error and no ground.
    std::vector<float> heights;

    ColliderShape shape() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
