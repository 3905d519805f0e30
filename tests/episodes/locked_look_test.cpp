// The locked look of a card: its cover follows the card's button, shown while the button is
// closed, gone the frame it opens, and back if it closes again.

#include "episodes/locked_look.hpp"
#include "garage_fixture.hpp"
#include "platform/ui/button.hpp"

namespace furrow {
namespace {

class LockedLookTest : public GarageFixture {
protected:
    GameObject* card = w.create("Card");
    GameObject* cover = w.create("Locked", &card->transform());
    Button* button = card->add_component<Button>();
    LockedLook* look = nullptr;

    void SetUp() override {
        look = card->add_component<LockedLook>();
        look->Locked = cover;
    }
};

TEST_F(LockedLookTest, TheCoverShowsForAsLongAsTheButtonIsClosed) {
    const struct {
        bool interactable;
        bool cover_shown;
    } steps[] = {{false, true}, {true, false}, {true, false}, {false, true}};
    for (const auto& s : steps) {
        button->interactable = s.interactable;
        frames(1);
        EXPECT_EQ(cover->active_self(), s.cover_shown) << "interactable " << s.interactable;
    }
}

TEST_F(LockedLookTest, WithoutAButtonItSaysSo) {
    GameObject* plain = w.create("Plain");
    plain->add_component<LockedLook>()->Locked = w.create("Cover", &plain->transform());
    frames(1);
    EXPECT_TRUE(log_contains("LockedLook needs a Button"));
}

}  // namespace
}  // namespace furrow
