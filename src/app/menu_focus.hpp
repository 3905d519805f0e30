#pragma once
// Keyboard navigation of menus: a focus that arrows and Tab move between the buttons of the
// topmost open canvas, and that Return or Space clicks through the same ui_click the scripts and
// the mouse use. GL-free: it works on the laid-out widget rectangles.
//
// The buttons focus can land on are the active, enabled, interactable Buttons that a pointer at
// their centre would reach (so a dialog's panel or dimming overlay hides the menu under it), of the
// topmost canvas that has any. Arrows go to the nearest of them in the arrow's direction; Tab and
// Shift+Tab step through them in hierarchy order, wrapping round.
//
// While a driving HUD is shown the arrows and Space stay the pedals, steering and handbrake (and
// while the farmer walks, the arrows his joystick): a key navigates only when none of its
// held-control or walking bindings names an active control.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_map.hpp"
#include "platform/object.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {

class World;
class Scene;
class GameObject;
class InputRecorder;

enum class FocusMove { left, right, up, down, next, previous };

/// The laid-out buttons focus can land on, in hierarchy order.
std::vector<const LaidOutWidget*> focus_candidates(const UiLayout& layout);

/// Where focus goes from `current` (null or not a candidate: the first candidate); `current`
/// itself when nothing lies that way, null when there is nothing to focus.
GameObject* move_focus(const UiLayout& layout, const GameObject* current, FocusMove move);

/// True when a held-control binding of `key` names an active object (a pedal on the driving HUD).
bool key_holds_control(const World& world, std::string_view key, std::span<const KeyBinding> bindings);

class MenuFocus {
public:
    explicit MenuFocus(std::span<const KeyBinding> bindings = kKeyBindings) : bindings_(bindings) {}

    /// A keyboard key went down: true when it was taken for navigation (and so must not play).
    bool key_down(World& world, const UiLayout& layout, std::string_view name, bool shift,
                  InputRecorder* recorder);
    /// Drops the focus when the scene changed or the focused button can no longer take it; once a
    /// frame, with the layout about to be drawn.
    void update(World& world, const UiLayout& layout);
    /// The mouse or a finger is in use: no button is focused.
    void clear() { focused_ = {}; }
    GameObject* focused() const { return focused_.get(); }

private:
    std::span<const KeyBinding> bindings_;
    Ref<GameObject> focused_;
    const Scene* scene_ = nullptr;
    std::string scene_name_;
};

}  // namespace furrow
