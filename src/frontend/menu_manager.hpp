#pragma once
// The episode family's start menu ("Menu"): play opens the garage, exit and the back key quit, and
// the link buttons open the second developer listing, the game's store page and three social
// sites.

#include "platform/behaviour.hpp"
#include "platform/sequence.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class MenuManager : public Behaviour {
    FURROW_TYPE(MenuManager)

public:
    Ref<GameObject> _Loading;  // shown while the garage loads

    /// Shows `_Loading` and loads "Garage" at once.
    void Play_Button();
    /// Loads "Garage" in the background; no control calls it.
    void Load_Garage();
    void exitBtn();
    void More_Games_Button();
    void Facebook_Like_Button();
    void twitterbtn();
    void googleplus();
    void rateus();

    /// The back key quits, as on the other main menu: this is the game's first screen.
    void on_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<MenuManager>& m);

private:
    Sequence load_garage();  // ends once the background load is done
};

}  // namespace furrow
