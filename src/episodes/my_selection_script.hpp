#pragma once
// A simpler vehicle browser on the garage's keys: it browses the row, shows prices, opens its
// next button for owned vehicles and stores the choice, but cannot buy.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Button;
class Text;

class MySelectionScript : public Behaviour {
    FURROW_TYPE(MySelectionScript)

public:
    Ref<Text> AutoPrice;
    int index = 0;
    Ref<GameObject> Container;  // the vehicle row
    Ref<Button> _Next;
    Ref<GameObject> _Buy;  // not consulted

    /// Browse as the garage does, without refreshing the price.
    void NextButton();
    void PreviousButton();
    /// Shows the price of the vehicle at `index`; an owned one makes `_Next` interactable (it
    /// never makes it not interactable).
    void Buy_Or_NotBough();
    /// Stores the choice "Auto" and leaves for "EpisodeSelection".
    void Next();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MySelectionScript>& m);
};

}  // namespace furrow
