/*
 * Steps through a container's children by activating one and deactivating another, and reads or
 * writes preferences under keys built from the child's name. The caller owns the index and passes
 * it in each time.
 */
#include "episodes/vehicle_row.hpp"

#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

void show(Transform& row, int index, bool shown) { row.child(index)->game_object().set_active(shown); }

const std::string& vehicle_name(const Transform& row, int index) { return row.child(index)->game_object().name(); }

}  // namespace

bool show_next_vehicle(Transform& row, int& index) {
    if (index >= row.child_count() - 1) return false;
    // An index of -1 hides nothing and moves on to child 0.
    if (index >= 0) show(row, index, false);
    ++index;
    show(row, index, true);
    return true;
}

bool show_previous_vehicle(Transform& row, int& index) {
    if (index <= 0) return false;
    // An index just past the end hides nothing: with 3 vehicles, 3 steps back to 2.
    if (index < row.child_count()) show(row, index, false);
    --index;
    show(row, index, true);
    return true;
}

int vehicle_price(const Transform& row, int index) { return prefs().get_int(cost_key(vehicle_name(row, index)), 0); }

bool vehicle_owned(const Transform& row, int index) {
    // The key holds both name and index, so renaming or reordering vehicles loses their stored
    // ownership.
    return prefs().get_int(owned_key(vehicle_name(row, index), index), 0) == 1;
}

void store_vehicle_owned(const Transform& row, int index) {
    prefs().set_int(owned_key(vehicle_name(row, index), index), 1);
}

}  // namespace furrow
