#pragma once
// The garage's row of vehicles: the children of one container, in order. A vehicle's index is
// its child index and its name the child's object name; its price and ownership are stored
// under keys made of them. Browsing hides the shown vehicle and shows its neighbour.

#include <string>

#include "platform/transform.hpp"

namespace furrow {

/// Moves `index` one vehicle on, hiding the shown one and showing the new one; false (and
/// nothing changed) on the last vehicle.
bool show_next_vehicle(Transform& row, int& index);
/// Moves `index` one vehicle back; false (and nothing changed) on the first vehicle.
bool show_previous_vehicle(Transform& row, int& index);

/// The stored price of the vehicle at `index` (0 when never set).
int vehicle_price(const Transform& row, int index);
/// Whether the vehicle at `index` is stored as owned.
bool vehicle_owned(const Transform& row, int index);
/// Stores the vehicle at `index` as owned.
void store_vehicle_owned(const Transform& row, int index);

}  // namespace furrow
