#include "platform/physics/terrain_collider.hpp"

namespace furrow {

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::height_field;
    s.center = center;
    s.extent = size;
    s.columns = columns;
    s.rows = rows;
    s.heights = &heights;
    return s;
}

void TerrainCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("center", center);
    v("size", size);
    v("columns", columns);
    v("rows", rows);
    // Samples written in place keep the list's length: compare, so the ground is rebuilt.
    std::vector<float> before = heights;
    v("heights", heights);
    if (heights != before) shape_changed();
}

}  // namespace furrow
