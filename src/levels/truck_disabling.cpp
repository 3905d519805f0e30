/*
 * Arranges the truck for the stored level: loading reads the number and attaches a trolley where
 * one is needed, and the first frame uses the same number to show or hide objects.
 */
#include "levels/truck_disabling.hpp"

#include "core/preference_keys.hpp"
#include "platform/world.hpp"

namespace furrow {

void TruckDisabling::on_load() {
    levelno = prefs().get_int(kLevelNo, 0);
    // The field names run one behind the stored number: level 8 takes TrollyLevel7, level 9
    // TrollyLevel8.
    if (levelno == 8) TrollyLevel7->transform().set_parent(&TrukOffable->transform());
    if (levelno == 9) TrollyLevel8->transform().set_parent(&TrukOffable->transform());
}

void TruckDisabling::on_first_frame() {
    const bool without_truck = levelno == 0 || levelno == 4 || levelno == 7;
    TrukOffable->set_active(!without_truck);
    if (levelno == 8 || levelno == 9) ParticaljooinntPoint->set_active(false);
}

void TruckDisabling::fields(FieldVisitor& v) {
    v("TrukOffable", TrukOffable);
    v("TrollyLevel7", TrollyLevel7);
    v("TrollyLevel8", TrollyLevel8);
    v("ParticaljooinntPoint", ParticaljooinntPoint);
    v("levelno", levelno);
}

}  // namespace furrow
