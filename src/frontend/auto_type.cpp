#include "frontend/auto_type.hpp"

#include "core/scene_lookup.hpp"

#include "platform/audio.hpp"
#include "platform/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The length in bytes of the UTF-8 character starting at `i`, so that a letter is never split.
std::size_t character_length(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The object of that name, an active one first. A hidden one counts too: what the briefing
// reveals starts hidden, and a control's HUD may be hidden at that moment (the farmer's, while he
// drives), to show it revealed when it comes back.
GameObject& named_object(std::string_view name) {
    const World& world = World::current();
    GameObject* found = world.first_of(world.index().named(name), World::Among::active_first);
    if (!found) throw MissingObjectError("no object named '" + std::string(name) + "'");
    return *found;
}

template <class T>
T& named_component(std::string_view name) {
    return required_component<T>(named_object(name));
}

// A joystick's picture shown, with those of its parts (the knob), which start hidden with it.
void show_joystick(std::string_view name) {
    named_component<Image>(name).set_enabled(true);
    for (Transform* part : named_object(name).transform().children())
        if (Image* image = part->game_object().get_component<Image>()) image->set_enabled(true);
}

}  // namespace

void AutoType::on_first_frame() {
    Text* text = game_object().get_component<Text>();
    if (!text) throw MissingObjectError("'" + name() + "' has no Text to type into");
    message = text->text;
    text->text.clear();
    start_sequence(typing());
}

Sequence AutoType::typing() {
    if (Transform* panel = transform().parent())
        tween::move_to(panel->game_object(), {{"position", Vec3(0.0f, -70.0f, 0.0f)},
                                              {"islocal", true},
                                              {"easeType", "easeOutBounce"},
                                              {"time", 4.0f}});
    co_await seconds(2.5);
    for (std::size_t i = 0; i < message.size();) {
        std::size_t n = character_length(message, i);
        if (Text* text = game_object().get_component<Text>()) text->text += message.substr(i, n);
        if (!sound.empty())
            if (AudioSource* source = game_object().get_component<AudioSource>()) source->play_one_shot(sound);
        i += n;
        co_await next_frame();
        co_await seconds(0);
    }
    reveal();
}

void AutoType::reveal() {
    named_object("Up").set_active(true);
    named_object("Down").set_active(true);
    show_joystick("Joystick");
    show_joystick("MobileJoystick");
    named_object("MiniMapCircle").transform().set_local_scale(Vec3(1.0f));
    named_component<Button>("Pause").set_enabled(true);
    named_component<Button>("Help").set_enabled(true);
}

void AutoType::fields(FieldVisitor& v) {
    v("letterPause", letterPause);
    v("sound", sound);
    v("controls", controls);
    v("message", message);
}

}  // namespace furrow
