#include "platform/ui/canvas.hpp"

namespace furrow {

void Canvas::fields(FieldVisitor& v) { v("sort_order", sort_order); }

void Rect::fields(FieldVisitor& v) {
    v("anchor_min", anchor_min);
    v("anchor_max", anchor_max);
    v("pivot", pivot);
    v("offset", offset);
    v("size", size);
}

}  // namespace furrow
