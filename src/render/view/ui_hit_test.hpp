#pragma once
// Which widget a pointer lands on. GL-free.
//
// The topmost laid-out widget under the point that can be hit (an object with an enabled Image,
// or one that takes pointer events or typing) catches it; the event then goes to the nearest
// object from there up that takes pointer events, so a button's label or icon child sends it to
// the button. A hit on a plain picture with no such owner (a dialog panel, a dimming overlay) is
// swallowed: nothing under it gets the event. Texts alone never catch a pointer.

#include "platform/math.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {

struct UiHit {
    /// The object the event goes to; null when nothing takes it.
    GameObject* target = nullptr;
    /// The object that caught the pointer (the target or one of its descendants); null for none.
    GameObject* caught = nullptr;
    /// The target's place on screen, and the point inside it, 0..1 from the bottom left.
    LaidOutWidget widget;
    Vec2 position{0.5f, 0.5f};
};

UiHit hit_test(const UiLayout& layout, Vec2 point);

/// True when the object has an enabled component that takes pointer events or typing (disabled
/// ones are skipped, as the event system skips them; a non-interactable one still counts).
bool takes_pointer(const GameObject& object);

}  // namespace furrow
