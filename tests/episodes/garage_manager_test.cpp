// The garage on a row of three: prices laid down once on the first visit, the first vehicle
// owned from the start, browsing within the row, buying, the reward and its blink, and leaving.

#include <string>
#include <vector>

#include "episodes/garage_manager.hpp"
#include "garage_fixture.hpp"
#include "platform/effects/animation.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {
namespace {

class GarageTest : public GarageFixture {
protected:
    Garage_Manager& garage() { return component<Garage_Manager>("Canvas"); }
    std::string price_text() { return component<Text>("Canvas/Price").text; }
    std::string money_text() { return component<Text>("Canvas/Money").text; }
    bool play_open() { return component<Button>("Canvas/Play").interactable; }
    /// The row's vehicles that are shown.
    std::vector<std::string> shown_vehicles() {
        std::vector<std::string> out;
        for (Transform* t : object("Row").transform().children())
            if (t->game_object().active_self()) out.push_back(t->game_object().name());
        return out;
    }
    int pref(std::string_view key) { return w.prefs().get_int(key, -1); }
};

// ---- the first visit and later ones ------------------------------------------------------------

TEST_F(GarageTest, FirstVisitPricesEveryVehicleButTheFirstOnceInOrder) {
    w.prefs().set_int(cost_key("AutoMobile2"), 250);  // a price left from before counts
    w.prefs().set_int(kAutoMobile00, 0);
    w.prefs().set_int(kTotalEarning, 1200);
    load("Garage");
    EXPECT_EQ(pref(kAutoMobile00), 1);
    EXPECT_EQ(pref(kAuto), 0);
    EXPECT_EQ(pref(kStartedFirstTime), 1);
    EXPECT_EQ(pref(cost_key("AutoMobile0")), -1);  // the first vehicle's price is never written
    EXPECT_EQ(pref(cost_key("AutoMobile1")), 3000);
    EXPECT_EQ(pref(cost_key("AutoMobile2")), 3250);
    EXPECT_EQ(lines_starting("3"), (std::vector<std::string>{"3000", "3250"}));
    EXPECT_EQ(money_text(), "1200");
    // The first vehicle is owned: no price, no buy button, the way on open.
    EXPECT_EQ(price_text(), "");
    EXPECT_FALSE(shown("Canvas/Buy"));
    EXPECT_TRUE(play_open());
}

TEST_F(GarageTest, LaterVisitsLeavePricesAloneEvenForAVehicleAddedSince) {
    load("Garage");
    w.prefs().set_int(cost_key("AutoMobile1"), 4200);
    // A fourth vehicle joins the row before the garage starts, as a later build might add one.
    load("Garage", [&] {
        w.create("AutoMobile3", &object("Row").transform())->set_active(false);
        log_clear();
    });
    EXPECT_EQ(pref(cost_key("AutoMobile1")), 4200);
    EXPECT_EQ(pref(cost_key("AutoMobile2")), 3000);
    EXPECT_EQ(pref(cost_key("AutoMobile3")), -1);
    EXPECT_TRUE(lines_starting("3").empty());
    for (int k = 0; k < 3; ++k) garage().N();
    EXPECT_EQ(shown_vehicles(), std::vector<std::string>{"AutoMobile3"});
    EXPECT_EQ(price_text(), "0");  // never priced: free, but still to be bought
    EXPECT_TRUE(shown("Canvas/Buy"));
    EXPECT_FALSE(play_open());
}

TEST_F(GarageTest, EveryVisitOwnsTheFirstVehicleAndChoosesTheEditorsIndex) {
    w.prefs().set_int(kAuto, 2);
    load("Garage", [&] {
        garage().index = 1;  // the editor shows the second vehicle first
        object("Row/AutoMobile0").set_active(false);
        object("Row/AutoMobile1").set_active(true);
    });
    EXPECT_EQ(pref(kAutoMobile00), 1);
    EXPECT_EQ(pref(kAuto), 1);
    EXPECT_EQ(price_text(), "3000");
    EXPECT_TRUE(shown("Canvas/Buy"));
    EXPECT_FALSE(play_open());
}

// ---- browsing ----------------------------------------------------------------------------------

TEST_F(GarageTest, NextAndPreviousShowOneVehicleAtATimeWithItsPrice) {
    load("Garage");
    struct Step {
        const char* button;
        const char* shown;
        const char* price;
        bool buy_shown;
    };
    const Step steps[] = {
        {"N", "AutoMobile1", "3000", true}, {"N", "AutoMobile2", "3000", true},
        {"N", "AutoMobile2", "3000", true},  // the last: nothing changes
        {"P", "AutoMobile1", "3000", true}, {"P", "AutoMobile0", "", false},
        {"P", "AutoMobile0", "", false},  // the first: nothing changes
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + s.shown);
        if (std::string(s.button) == "N")
            garage().N();
        else
            garage().P();
        EXPECT_EQ(shown_vehicles(), std::vector<std::string>{s.shown});
        EXPECT_EQ(price_text(), s.price);
        EXPECT_EQ(shown("Canvas/Buy"), s.buy_shown);
        EXPECT_EQ(play_open(), !s.buy_shown);
        EXPECT_EQ(pref(kAuto), 0);  // browsing chooses nothing
    }
}

TEST_F(GarageTest, NextOnTheLastAndPreviousOnTheFirstChangeNothing) {
    load("Garage");
    component<Text>("Canvas/Price").text = "untouched";
    garage().P();
    EXPECT_EQ(garage().index, 0);
    EXPECT_EQ(price_text(), "untouched");  // not even refreshed
    garage().N();
    garage().N();
    component<Text>("Canvas/Price").text = "untouched";
    garage().N();
    EXPECT_EQ(garage().index, 2);
    EXPECT_EQ(price_text(), "untouched");
    EXPECT_EQ(shown_vehicles(), std::vector<std::string>{"AutoMobile2"});
}

// ---- buying and the reward ---------------------------------------------------------------------

struct BuyCase {
    int money;
    bool bought;
    int money_after;
};

class GarageBuy : public GarageTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(GarageBuy, BuysOnlyWhatTheMoneyCovers) {
    const BuyCase& c = GetParam();
    w.prefs().set_int(kTotalEarning, c.money);
    load("Garage");
    garage().N();
    log_clear();
    ASSERT_EQ(ui_click(object("Canvas/Buy")), "");
    EXPECT_EQ(pref(kTotalEarning), c.money_after);
    EXPECT_EQ(money_text(), std::to_string(c.money_after));
    EXPECT_EQ(pref(owned_key("AutoMobile1", 1)), c.bought ? 1 : -1);
    EXPECT_EQ(price_text(), c.bought ? "" : "3000");
    EXPECT_EQ(shown("Canvas/Buy"), !c.bought);
    EXPECT_EQ(play_open(), c.bought);
    EXPECT_TRUE(log_lines().empty());  // too little money says nothing
    // Owned stays owned: browsing away and back shows no price.
    garage().N();
    garage().P();
    EXPECT_EQ(price_text(), c.bought ? "" : "3000");
}

INSTANTIATE_TEST_SUITE_P(Money, GarageBuy,
                         ::testing::Values(BuyCase{300, false, 300}, BuyCase{2999, false, 2999}, BuyCase{3000, true, 0},
                                           BuyCase{4500, true, 1500}));

TEST_F(GarageTest, TheRewardPaysFiveHundredAndBlinksTheMoney) {
    w.prefs().set_int(kTotalEarning, 2700);
    load("Garage");
    Animation& blink = component<Animation>("Canvas/Money");
    EXPECT_FALSE(blink.is_playing("Blinko"));
    garage().WatchThis();
    EXPECT_EQ(pref(kTotalEarning), 3200);
    EXPECT_EQ(money_text(), "3200");
    EXPECT_TRUE(blink.is_playing("Blinko"));
    // The reward pays for the second vehicle.
    garage().N();
    garage()._Buy_Auto();
    EXPECT_EQ(pref(kTotalEarning), 200);
    EXPECT_EQ(pref(owned_key("AutoMobile1", 1)), 1);
}

// ---- leaving -----------------------------------------------------------------------------------

TEST_F(GarageTest, PlayChoosesTheShownVehicleAndLoadsTheEpisodeSelection) {
    w.prefs().set_int(owned_key("AutoMobile2", 2), 1);
    load("Garage");
    garage().N();
    garage().N();
    ASSERT_TRUE(play_open());
    ASSERT_EQ(ui_click(object("Canvas/Play")), "");
    EXPECT_EQ(pref(kAuto), 2);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_FALSE(shown("Showroom Camera"));
    EXPECT_TRUE(reaches("EpisodeSelection"));
}

TEST_F(GarageTest, PlayIsClosedForAVehicleNotOwned) {
    load("Garage");
    garage().N();
    EXPECT_NE(ui_click(object("Canvas/Play")), "");
    frames(5);
    EXPECT_EQ(w.active_scene().name(), "Garage");
    EXPECT_EQ(pref(kAuto), 0);
}

TEST_F(GarageTest, BackShowsTheOverlayAndLoadsTheMenuAtOnce) {
    load("Garage");
    garage().Back();
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_FALSE(shown("Showroom Camera"));
    frames(1);
    EXPECT_EQ(w.active_scene().name(), "Menu");
}

}  // namespace
}  // namespace furrow
