#pragma once
// The truck by level: hidden where a level has no use for it, and carrying the trolley of
// levels 8 and 9.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class TruckDisabling : public Behaviour {
    FURROW_TYPE(TruckDisabling)

public:
    Ref<GameObject> TrukOffable;  // the truck
    Ref<GameObject> TrollyLevel7;  // carried by the truck in level 8
    Ref<GameObject> TrollyLevel8;  // carried by the truck in level 9
    Ref<GameObject> ParticaljooinntPoint;
    int levelno = 0;  // "LevelNo" read on load

    void on_load() override;
    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
