/*
 * Replaces the spawned vehicle with a copy of the template the player's stored choice points to,
 * then aims an orbit camera at it. Both ways to fail are checked before anything is destroyed, so
 * a bad choice leaves the present vehicle standing.
 */
#include "platform/vehicles/vehicle_menu.hpp"

#include <glm/geometric.hpp>

#include "platform/log.hpp"
#include "platform/vehicles/orbit_camera.hpp"
#include "platform/world.hpp"

namespace furrow {

void VehicleMenu::spawn_vehicle(int) {
    int index = prefs().get_int(choice_key, 0);
    if (index < 0 || index >= static_cast<int>(vehicles.size())) {
        log_error("VehicleMenu: no vehicle " + std::to_string(index) + " in a list of " +
                  std::to_string(vehicles.size()));
        return;
    }
    // An index inside the list can still lead to an empty reference.
    GameObject* templ = vehicles[static_cast<std::size_t>(index)].get();
    if (!templ) {
        log_error("VehicleMenu: vehicle " + std::to_string(index) + " is missing");
        return;
    }
    World& w = world();
    if (GameObject* old = spawned.get()) w.destroy(old);
    // A zero direction gives no facing, so the copy then keeps the identity rotation.
    Quat facing = glm::length(spawn_direction) > 1e-6f ? quat_look_rotation(spawn_direction) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    GameObject* copy = w.instantiate(*templ, spawn_point, facing);
    // The template may be inactive, so the copy is switched on explicitly.
    copy->set_active(true);
    spawned = copy;
    OrbitCamera* cam = camera.get();
    // The camera found here is not stored in the field, so the search runs again at the next
    // spawn.
    if (!cam) cam = w.find_first<OrbitCamera>();
    if (cam) cam->set_target(copy);
}

void VehicleMenu::fields(FieldVisitor& v) {
    v("vehicles", vehicles);
    v("spawn_point", spawn_point);
    v("spawn_direction", spawn_direction);
    v("camera", camera);
    v("choice_key", choice_key);
    v("spawned", spawned);
}

void VehicleMenu::methods(MethodTable<VehicleMenu>& m) { m.add("spawn_vehicle", &VehicleMenu::spawn_vehicle); }

}  // namespace furrow
