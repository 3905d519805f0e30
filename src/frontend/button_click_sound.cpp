/*
 * Looks up the AudioSource on its own object at each click, and throws MissingObjectError instead
 * of staying silent when there is none.
 */
#include "frontend/button_click_sound.hpp"

#include "platform/audio.hpp"

namespace furrow {

void Buttonclicksound::ClickSound() {
    AudioSource* source = game_object().get_component<AudioSource>();
    if (!source) throw MissingObjectError("'" + game_object().name() + "' has no AudioSource");
    source->play();
}

void Buttonclicksound::methods(MethodTable<Buttonclicksound>& m) { m.add("ClickSound", &Buttonclicksound::ClickSound); }

}  // namespace furrow
