#include "core/placeholder_scene_buttons.hpp"

#include "core/preference_keys.hpp"
#include "core/scene_relays.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// The relay in "temp" waits in scaled time, so at time scale 0 it would never move on.
void normal_speed() { game_time().time_scale = 1.0f; }

}  // namespace

void PlaceholderSceneButtons::LoadScene(const std::string& name) {
    normal_speed();
    world().load_scene(name);
}

void PlaceholderSceneButtons::LoadSceneAsync(const std::string& name) {
    normal_speed();
    world().load_scene_async(name);
}

void PlaceholderSceneButtons::LoadSceneThroughRelay(const std::string& name) {
    normal_speed();
    ZelApplication::LoadLevel(name);
}

void PlaceholderSceneButtons::LoadEpisode(int number) {
    prefs().set_int(kCurrentEpisode, number);
    LoadScene("Episode" + std::to_string(number));
}

void PlaceholderSceneButtons::NextEpisode() {
    // The number must be stored before the load, because "temp" builds its target from it: 2
    // becomes 3 and leads to "Episode3". With nothing stored the result is 1; a number without a
    // scene ends in "Menu".
    prefs().set_int(kCurrentEpisode, prefs().get_int(kCurrentEpisode, 0) + 1);
    LoadScene("temp");
}

void PlaceholderSceneButtons::Show(GameObject* panel) {
    // A button with no panel assigned does nothing.
    if (panel) panel->set_active(true);
}

void PlaceholderSceneButtons::Hide(GameObject* panel) {
    if (panel) panel->set_active(false);
}

void PlaceholderSceneButtons::Quit() { world().quit(); }

void PlaceholderSceneButtons::methods(MethodTable<PlaceholderSceneButtons>& m) {
    m.add("LoadScene", &PlaceholderSceneButtons::LoadScene);
    m.add("LoadSceneAsync", &PlaceholderSceneButtons::LoadSceneAsync);
    m.add("LoadSceneThroughRelay", &PlaceholderSceneButtons::LoadSceneThroughRelay);
    m.add("LoadEpisode", &PlaceholderSceneButtons::LoadEpisode);
    m.add("NextEpisode", &PlaceholderSceneButtons::NextEpisode);
    m.add("Show", &PlaceholderSceneButtons::Show);
    m.add("Hide", &PlaceholderSceneButtons::Hide);
    m.add("Quit", &PlaceholderSceneButtons::Quit);
}

}  // namespace furrow
