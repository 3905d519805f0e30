#pragma once
// The vehicle menu of the drivetrain vehicle package, as the game uses it: spawn_vehicle()
// ignores the index it is given and takes the stored int under choice_key ("Auto", the vehicle
// chosen in the garage) instead. It copies the template at that place of `vehicles` to
// spawn_point, facing spawn_direction, and hands the copy to the orbit camera (`camera`, or the
// first one in the scene). The copy it made before is destroyed, so one vehicle stands at the
// spawn point at a time. An index outside the list is a logged error and spawns nothing.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class OrbitCamera;

class VehicleMenu final : public Behaviour {
    FURROW_TYPE(VehicleMenu)

public:
    /// The vehicle templates (usually inactive objects of the scene).
    std::vector<Ref<GameObject>> vehicles;
    Vec3 spawn_point{0.0f};
    /// The way the spawned vehicle faces (world space).
    Vec3 spawn_direction{0.0f, 0.0f, 1.0f};
    Ref<OrbitCamera> camera;
    std::string choice_key = "Auto";
    /// The vehicle spawned last.
    Ref<GameObject> spawned;

    void spawn_vehicle(int ignored_index);

    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<VehicleMenu>& m);
};

}  // namespace furrow
