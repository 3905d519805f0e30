#pragma once
// The UI event system: clicks, presses, releases, drags and typing delivered to a widget object.
// The automation scripts and the desktop's mouse and touch input both come through here.
//
// Each call goes to every component of the object that implements PointerTarget (InputField for
// typing), skipping disabled and non-interactable ones. It returns "" when delivered, or a
// one-line reason when refused: the object is not active in the scene, it has no such target, or
// every such target is disabled or not interactable. A refused call changes nothing. Handlers run
// inside the engine's error boundary: what they raise is logged and the next one runs.

#include <string>

namespace furrow {

class GameObject;

/// Pointer down, pointer up, then click, with pointer 0 at the widget's centre.
std::string ui_click(GameObject& target);
/// Pointer down by `pointer`, which then holds the target until released (a no-op when it
/// already does).
std::string ui_press(GameObject& target, int pointer = 0);
/// Pointer up; then click when `pointer` held the target.
std::string ui_release(GameObject& target, int pointer = 0);
/// Pointer down unless `pointer` holds the target already, then a drag to (x, y), normalised
/// inside the widget. The pointer keeps holding the target until released.
std::string ui_drag(GameObject& target, float x, float y, int pointer = 0);
/// Sets an InputField's text as typing would (cut to its character limit), then ends the edit.
std::string ui_type(GameObject& target, const std::string& text);

/// True while `pointer` holds the target (after a press or a drag, until its release).
bool ui_is_held(const GameObject& target, int pointer = 0);

}  // namespace furrow
