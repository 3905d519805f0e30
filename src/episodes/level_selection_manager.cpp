/*
 * Opens the episode buttons the player has earned and loads the episode that is clicked.
 * on_first_frame applies the stored unlocked count to the children of `_Episode_Container`, and
 * the number of those children also bounds the search for the episode number in a clicked name.
 * That number goes into prefs() before the scene is loaded, so the new scene can read it.
 */
#include "episodes/level_selection_manager.hpp"

#include <algorithm>

#include "core/preference_keys.hpp"
#include "platform/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/world.hpp"

namespace furrow {

void LevelSelectionManager::on_first_frame() { Set_Episodes_Interactable(); }

void LevelSelectionManager::Set_Episodes_Interactable() {
    // A missing or zero count becomes 1, so the first episode is open to a new player.
    if (prefs().get_int(kUnlockedEpisodes, 0) == 0) prefs().set_int(kUnlockedEpisodes, 1);
    Transform& buttons = _Episode_Container->transform();
    // The unlocked count can exceed the number of buttons, so the smaller one bounds the loop:
    // with 7 unlocked and 6 buttons, children 0 to 5 open and child 6 is never asked for.
    int open = std::min(prefs().get_int(kUnlockedEpisodes, 0), buttons.child_count());
    for (int k = 0; k < open; ++k) {
        GameObject& child = buttons.child(k)->game_object();
        Button* button = child.get_component<Button>();
        if (!button) throw MissingObjectError("'" + child.name() + "' has no Button");
        button->interactable = true;
    }
}

// Only the numbers 1 to one less than the number of buttons are looked for, so the last
// episode's button leaves "CurrentEpisode" as it was.
void LevelSelectionManager::Load_Episode_Clicked(const std::string& Episode_Name) {
    _Loading->set_active(true);
    int buttons = _Episode_Container->transform().child_count();
    // The search goes upwards and each match overwrites the one before. With 20 buttons
    // "Episode12" stores 1, then 2, then 12, and 12 remains; stopping at the first match would
    // leave 1.
    for (int n = 1; n < buttons; ++n) {
        if (Episode_Name.find(std::to_string(n)) == std::string::npos) continue;
        prefs().set_int(kCurrentEpisode, n);
        log_info("current episode " + std::to_string(prefs().get_int(kCurrentEpisode, 0)));
    }
    world().load_scene(Episode_Name);
}

void LevelSelectionManager::episode2() { world().load_scene("Episode2"); }
void LevelSelectionManager::episode3() { world().load_scene("Episode3"); }
void LevelSelectionManager::episode4() { world().load_scene("Episode4"); }
void LevelSelectionManager::episode5() { world().load_scene("Episode5"); }
void LevelSelectionManager::episode6() { world().load_scene("Episode6"); }

void LevelSelectionManager::Back() {
    _Loading->set_active(true);
    world().load_scene("Garage");
}

void LevelSelectionManager::fields(FieldVisitor& v) {
    v("_Loading", _Loading);
    v("_Episode_Container", _Episode_Container);
}

void LevelSelectionManager::methods(MethodTable<LevelSelectionManager>& m) {
    m.add("Set_Episodes_Interactable", &LevelSelectionManager::Set_Episodes_Interactable);
    m.add("Load_Episode_Clicked", &LevelSelectionManager::Load_Episode_Clicked);
    m.add("episode2", &LevelSelectionManager::episode2);
    m.add("episode3", &LevelSelectionManager::episode3);
    m.add("episode4", &LevelSelectionManager::episode4);
    m.add("episode5", &LevelSelectionManager::episode5);
    m.add("episode6", &LevelSelectionManager::episode6);
    m.add("Back", &LevelSelectionManager::Back);
}

}  // namespace furrow
