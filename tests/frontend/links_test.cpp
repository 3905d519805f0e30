// The menus' links: each button opens its configured address (the store page made from the
// package id), the main menu's social buttons open nothing, and a missing, malformed or unsafe
// configuration opens nothing and names the file.

#include "frontend/links.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_types.hpp"
#include "frontend/main_menu_buttons.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Presses the menus' link buttons, or calls the link functions directly, and judges the outcome by
// the log. An opened address appears as a line starting "open link: ", and this helper returns
// what follows that 11-character prefix, in log order. Lines from earlier calls would be counted
// too, so tests clear the log just before the call they check. The first test uses the build's own
// configuration, while the fixture's tests write a links.json in a temporary directory and then
// build a World on it.
std::vector<std::string> opened() {
    std::vector<std::string> out;
    for (const LogLine& l : log_lines())
        if (l.text.starts_with("open link: ")) out.push_back(l.text.substr(11));
    return out;
}

TEST(Links, EachButtonOpensItsConfiguredAddress) {
    register_game_types();
    log_set_echo(false);
    World w;  // the build's own configuration
    auto* menu = w.create("Canvas")->add_component<MenuManager>();
    auto* buttons = w.create("Buttons")->add_component<MainMenuButtons>();
    buttons->rateUsBtn = Ref<GameObject>(w.create("RateUs"));
    struct Case {
        const char* button;
        std::function<void()> press;
        const char* address;  // null: opens nothing
    };
    // The lambdas capture menu and buttons by reference, so the table must not outlive this test's
    // locals. The two rate buttons share one store address, but More_Games_Button leads to a
    // different developer id than the two MoreApps methods.
    const Case cases[] = {
        {"More_Games_Button", [&] { menu->More_Games_Button(); }, "https://play.google.com/store/apps/developer?id=Furrow+Studio"},
        {"rateus", [&] { menu->rateus(); }, "market://details?id=com.furrowgames.farming"},
        {"Facebook_Like_Button", [&] { menu->Facebook_Like_Button(); }, "https://www.facebook.com/"},
        {"twitterbtn", [&] { menu->twitterbtn(); }, "https://twitter.com/"},
        {"googleplus", [&] { menu->googleplus(); }, "https://plus.google.com/"},
        {"MoreAppsButtonClick", [&] { buttons->MoreAppsButtonClick(); }, "https://play.google.com/store/apps/developer?id=Furrow+Games"},
        {"MoreAppsCBButtonClick", [&] { buttons->MoreAppsCBButtonClick(); }, "https://play.google.com/store/apps/developer?id=Furrow+Games"},
        {"RateUsButtonClick", [&] { buttons->RateUsButtonClick(); }, "market://details?id=com.furrowgames.farming"},
        {"PrivacyPolicyButtonClick", [&] { buttons->PrivacyPolicyButtonClick(); }, "https://docs.google.com/document/d/e/furrow-privacy-policy/pub"},
        {"FBButtonClick", [&] { buttons->FBButtonClick(); }, nullptr},
        {"TwitterButtonClick", [&] { buttons->TwitterButtonClick(); }, nullptr},
        {"GPlusButtonClick", [&] { buttons->GPlusButtonClick(); }, nullptr},
    };
    for (const Case& c : cases) {
        // Clearing for each case means opened() holds this press's links and nothing older.
        // Comparing whole vectors then also catches a button that opens its address twice.
        log_clear();
        c.press();
        EXPECT_EQ(opened(), c.address ? std::vector<std::string>{c.address} : std::vector<std::string>{}) << c.button;
        // An empty result alone could also come from a link that failed, so the social buttons
        // must leave no failure line either.
        EXPECT_FALSE(log_contains("cannot open link")) << c.button;
    }
}

// Gives each test a configuration directory of its own. The process id in its name keeps test
// processes running at the same time apart, and the destructor deletes it so that the next test in
// this process starts empty.
class LinkConfig : public ::testing::Test {
protected:
    LinkConfig() : dir(std::filesystem::temp_directory_path() / ("furrow_links_" + std::to_string(::getpid()))) {
        register_game_types();
        log_set_echo(false);
        std::filesystem::create_directories(dir / "config");
    }
    ~LinkConfig() override { std::filesystem::remove_all(dir); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a World can read it. An existing file is truncated.
    void write(const std::string& text) { std::ofstream(dir / "config" / "links.json") << text; }

    std::filesystem::path dir;
};

TEST_F(LinkConfig, AProblemOpensNothingAndNamesTheFileAndTheEntry) {
    struct Case {
        const char* what;
        const char* config;  // null: no file
        Link link;
        const char* logged;
    };
    // The last column is a fragment to find in the log, not a whole line. For the cut-off JSON it
    // is "links.json:1:", so the message has to carry the position as well as the file.
    const Case cases[] = {
        {"no file", nullptr, Link::twitter, "links.json: cannot be read"},
        {"bad JSON", "{\"twitter\": ", Link::twitter, "links.json:1:"},
        {"not an object", "[1, 2]", Link::twitter, "not an object"},
        {"entry missing", "{\"facebook\": \"https://www.facebook.com/\"}", Link::twitter, "\"twitter\" is missing"},
        {"not a string", "{\"twitter\": 3}", Link::twitter, "\"twitter\" is missing or not a string"},
        {"a package id with a query in it", "{\"package_id\": \"com.x&referrer=evil\"}", Link::store_page,
         "\"package_id\" is not a package id"},
        {"a package id of one name", "{\"package_id\": \"furrow\"}", Link::store_page, "is not a package id"},
        {"a plain web address", "{\"twitter\": \"http://twitter.com/\"}", Link::twitter, "refused to open link"},
        {"a local file", "{\"privacy_policy\": \"file:///etc/passwd\"}", Link::privacy_policy, "refused to open link"},
        {"an address with a blank", "{\"facebook\": \"https://x.com/ --flag\"}", Link::facebook, "refused to open link"},
    };
    for (const Case& c : cases) {
        // Removing the previous case's file keeps the null case valid wherever it stands in the
        // table.
        std::filesystem::remove(dir / "config" / "links.json");
        if (c.config) write(c.config);
        World w(dir);
        // Cleared after the World is built, so the expected message has to come from open_link
        // itself.
        log_clear();
        open_link(c.link);
        EXPECT_TRUE(opened().empty()) << c.what;
        EXPECT_TRUE(log_contains(c.logged)) << c.what;
        // A refused address was read without trouble and fails only when it is to be opened, so
        // those cases need not name the file. The other cases must log its full path.
        if (std::string(c.logged).find("refused") == std::string::npos) {
            EXPECT_TRUE(log_contains((dir / "config" / "links.json").string())) << c.what;
        }
    }
}

TEST_F(LinkConfig, TheStorePageIsMadeFromThePackageId) {
    write("{\"package_id\": \"org.example.farm_2\"}");
    World w(dir);
    std::string error;
    // The id has three parts, a digit and an underscore, and all of it must reach the address
    // unchanged.
    EXPECT_EQ(link_address(Link::store_page, error), "market://details?id=org.example.farm_2");
    // The error text starts empty and has to stay empty on success.
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace furrow
