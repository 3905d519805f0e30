#pragma once
// The results screen of the scene "GameOver": reads the outcome the episode stored, shows the
// success or failure panel, opens the next episode after a success, shows this run's earnings
// and the total, and offers menu, restart and next episode.

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class Button;
class Text;

class GameOver : public Behaviour {
    FURROW_TYPE(GameOver)

public:
    Ref<GameObject> Loading;
    Ref<Button> Next;  // the next-episode button
    Ref<Text> _Total_Earning;
    Ref<Text> Earning;
    Ref<GameObject> _Episode_Completed;
    Ref<GameObject> _Episode_Failed;
    bool isonce = false;  // guards the success advert

    // Button handlers.
    void Menu();
    void Restart();
    void _Next_Episode();

    void on_first_frame() override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<GameOver>& m);

private:
    /// Next opens, unless no episode scene follows the current one in this build.
    void open_next();
};

}  // namespace furrow
