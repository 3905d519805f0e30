#pragma once
// The level's one progress bar. Tasks add to `currentValue` (or set it); the bar shows
// currentValue / MaxValue and, the first time it reads full, decides by the level number what
// comes next: the level is complete, or the player is sent on to the "ParkingLot" zone with a
// message. Either way the bar's panel (its parent object) is hidden.

#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Image;
class Text;

/// The message of the next task for a level, or empty when the full bar completes the level.
std::string_view next_task_message(int level);

class Sliderfilling : public Behaviour {
    FURROW_TYPE(Sliderfilling)

public:
    Ref<Image> Healthbar;
    float MaxValue = 50.0f;
    float currentValue = 0.0f;
    int LevelNO = 0;
    Ref<GameObject> nextTaskDialog;
    Ref<Text> nextTaskTxt;
    bool IsOnce = true;  // the full state has not been handled yet

    void on_first_frame() override;
    void on_frame() override;
    void fields(FieldVisitor& v) override;

private:
    void full();
    void next_task(std::string_view message);
};

}  // namespace furrow
