#pragma once
// The episode selection ("EpisodeSelection"): opens the buttons of the episodes played so far,
// loads the chosen episode with its number stored as "CurrentEpisode", and goes back to the
// garage.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class LevelSelectionManager : public Behaviour {
    FURROW_TYPE(LevelSelectionManager)

public:
    Ref<GameObject> _Loading;            // loading overlay
    Ref<GameObject> _Episode_Container;  // the episode buttons in episode order: child 0 is episode 1

    /// Makes the first "UnlockedEpisodes" buttons interactable (1 on a first visit); the others
    /// keep the state the scene gives them.
    void Set_Episodes_Interactable();
    /// Loads the episode scene `Episode_Name`, storing as "CurrentEpisode" the largest number
    /// from 1 to one less than the number of buttons that its name contains.
    void Load_Episode_Clicked(const std::string& Episode_Name);
    /// Load "Episode2" .. "Episode6" without touching "CurrentEpisode".
    void episode2();
    void episode3();
    void episode4();
    void episode5();
    void episode6();
    void Back();  // back to "Garage"

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<LevelSelectionManager>& m);
};

}  // namespace furrow
