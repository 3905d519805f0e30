#include "frontend/auto_type.hpp"

#include "core/scene_lookup.hpp"
#include "platform/audio.hpp"
#include "platform/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

// The length in bytes of the UTF-8 character starting at `i`, so that a letter is never split.
std::size_t character_length(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The object of that name, shown or hidden: what the briefing reveals starts hidden.
GameObject& named_object(std::string_view name) {
    GameObject* found = nullptr;
    World::current().each_object(
        [&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        },
        true);
    if (!found) throw MissingObjectError("no object named '" + std::string(name) + "'");
    return *found;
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
    required_component<Image>("Joystick").set_enabled(true);
    required_component<Image>("MobileJoystick").set_enabled(true);
    required_object("MiniMapCircle").transform().set_local_scale(Vec3(1.0f));
    required_component<Button>("Pause").set_enabled(true);
    required_component<Button>("Help").set_enabled(true);
}

void AutoType::fields(FieldVisitor& v) {
    v("letterPause", letterPause);
    v("sound", sound);
    v("controls", controls);
    v("message", message);
}

}  // namespace furrow
