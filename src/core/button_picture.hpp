#pragma once
// A button's picture is the Image on the button's own object; the sound toggles swap it to show
// their state.

#include <string>

#include "platform/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

namespace furrow {

/// Shows `sprite` on the button. A button without an Image is the engine's missing-object error.
inline void set_button_picture(const Ref<Button>& button, const std::string& sprite) {
    GameObject& object = button->game_object();
    Image* image = object.get_component<Image>();
    if (!image) throw MissingObjectError("'" + object.name() + "' has no Image");
    image->sprite = sprite;
}

}  // namespace furrow
