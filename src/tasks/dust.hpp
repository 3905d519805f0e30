#pragma once
// The field's trigger volume. A tool inside it (known by its tag: "hull", "dril", "disc",
// "water_machine", "spray_machine") works while the towing vehicle ("Player") moves faster than
// the tool's threshold: it adds progress to the bar once per physics step per collider, lays
// marks behind it and drives its effects. When the vehicle leaves, the marks are cleared 2 s
// later; that call is never cancelled, so marks laid after a quick return go too.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class OnOffManager;
class Sliderfilling;

class dust : public Behaviour {
    FURROW_TYPE(dust)

public:
    Ref<GameObject> animationBtn;
    Ref<furrow::OnOffManager> onOffManager;
    Ref<GameObject> obj;      // the mark of a "hull" tool
    Ref<GameObject> ForDisc;  // the mark of a "disc" tool
    Ref<furrow::Sliderfilling> sliderValue;
    std::vector<Ref<GameObject>> RotateableDisks;
    Ref<GameObject> DrillRotator;
    float Xpos = 0.0f, Ypos = 0.0f, Zpos = 0.0f;  // world-axis offset of every new mark

    /// Stops the dust and removes every mark laid so far; progress stays.
    void Destroying();
    /// Completes the level whatever the bar shows, then clears the field.
    void GameFinish();

    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<dust>& m);

private:
    /// Hides the tool prompt, plays the dust and answers the vehicle's speed.
    float start_work();
    void lay_mark(GameObject& tool, GameObject& mark, float progress);
    void add(float progress);
};

}  // namespace furrow
