#pragma once
// The episode's controller on the scene object "Canvas": fades the scene in, places the vehicle
// chosen in the garage at one of three spawn points, points the guidance arrow at the current
// stop, and answers the pause, continue, restart and menu buttons. Episode 1 starts on foot:
// the vehicle is placed only when "enableTractor" arrives from the parked tractor's trigger.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class PointActivator;
class TimeScript;

class GameManager : public Behaviour {
    FURROW_TYPE(GameManager)

public:
    Ref<GameObject> _Pickup_Stops;  // its children, by index, are the pick-up stops
    Ref<GameObject> _Drop_Stops;    // its children, by index, are the drop stops
    int _Station_Pickup_Flag = 0;   // the current pick-up stop; 0 on load
    int _Station_Drop_Flag = 0;     // the current drop stop
    int pointNumber = 0;            // route points reached, advanced by the route points
    Ref<GameObject> _Pause_Screen;
    Ref<GameObject> Loading;  // the overlay shown before a scene change
    Ref<TimeScript> StopTime;  // the scene's clock, taken when the vehicle is placed
    Ref<PointActivator> pointActivatorObject;  // declared, not used
    Ref<GameObject> _Limos;  // the vehicles by "Auto" at children 0..2, spawn points at 3..5
    int location = 0;        // the spawn point drawn for this run (3, 4 or 5)
    std::vector<Ref<GameObject>> level1Materials;  // episode 1: shown when the tractor is taken
    std::vector<Ref<GameObject>> personMaterials;  // episode 1: the walker and its controls
    std::vector<Ref<GameObject>> tractors;         // episode 1: the parked tractors, by "Auto"
    Ref<GameObject> hideDescDiag;

    /// Episode 1: the walker reached the tractor; the vehicle is placed under a short fade.
    void enableTractor();
    /// A route point was reached: the drop stop of that number shows and the arrow points at it.
    void Set_Drop_Stop();

    // Button handlers.
    void _Pause();
    void _Continue();
    void _Restart();
    void _Menu();
    void hideDesc();

    void on_load() override;
    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<GameManager>& m);

private:
    /// The vehicle "Auto" at a newly drawn spawn point, the result cleared and the arrow set.
    void place_vehicle(bool taken_on_foot);
    void point_arrow_at(GameObject& stop);
    Sequence fadeEffect();  // fade in over 0.1 s, wait 0.2 s, fade out over 4.5 s
};

}  // namespace furrow
