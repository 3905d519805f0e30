// The simpler vehicle browser: the start index stored, browsing within the row without a
// refresh, the price and the next button of owned vehicles, and leaving with the choice.

#include <string>

#include "episodes/my_selection_script.hpp"
#include "garage_fixture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

class SimpleSelectionTest : public GarageFixture {
protected:
    MySelectionScript& browser() { return component<MySelectionScript>("Canvas"); }
    std::string price_text() { return component<Text>("Canvas/Price").text; }
    bool next_open() { return component<Button>("Canvas/Next").interactable; }
};

TEST_F(SimpleSelectionTest, StoresItsStartIndexAsSelect) {
    load("SimpleSelection", [&] { browser().index = 2; });
    EXPECT_EQ(w.prefs().get_int(kSelect, -1), 2);
}

TEST_F(SimpleSelectionTest, BrowsesWithinTheRowWithoutRefreshing) {
    load("SimpleSelection");
    browser().PreviousButton();  // on the first: nothing but the log line
    EXPECT_EQ(browser().index, 0);
    EXPECT_EQ(lines_starting("test").size(), 1u);
    for (int k = 0; k < 4; ++k) browser().NextButton();
    EXPECT_EQ(browser().index, 2);
    EXPECT_TRUE(shown("Row/AutoMobile2"));
    EXPECT_FALSE(shown("Row/AutoMobile0"));
    EXPECT_EQ(price_text(), "");
    browser().PreviousButton();
    EXPECT_EQ(browser().index, 1);
    EXPECT_TRUE(shown("Row/AutoMobile1"));
    EXPECT_FALSE(shown("Row/AutoMobile2"));
}

TEST_F(SimpleSelectionTest, ShowsThePriceAndOpensNextForOwnedVehiclesOnly) {
    w.prefs().set_int(cost_key("AutoMobile1"), 3000);
    w.prefs().set_int(kAutoMobile00, 1);
    load("SimpleSelection");
    browser().NextButton();
    browser().Buy_Or_NotBough();
    EXPECT_EQ(price_text(), "3000");
    EXPECT_FALSE(next_open());
    browser().PreviousButton();
    browser().Buy_Or_NotBough();
    EXPECT_EQ(price_text(), "0");
    EXPECT_TRUE(next_open());
    // Back on a vehicle not owned, the next button stays open: it is never closed again.
    browser().NextButton();
    browser().Buy_Or_NotBough();
    EXPECT_EQ(price_text(), "3000");
    EXPECT_TRUE(next_open());
}

TEST_F(SimpleSelectionTest, NextStoresTheChoiceAndLoadsTheEpisodeSelection) {
    load("SimpleSelection");
    browser().NextButton();
    browser().Next();
    EXPECT_EQ(w.prefs().get_int(kAuto, -1), 1);
    EXPECT_TRUE(reaches("EpisodeSelection"));
}

}  // namespace
}  // namespace furrow
