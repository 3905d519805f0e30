// The advertising family's main menu ("MainMenu"): the first run's name request and "NameEnter",
// the later entries' panel and greeting, the buttons' start times and durations in and out, the
// greeting for stored and typed names (cleaned), removing ads, the rate button, the settings
// dialog's close and the back key.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/getting_user_name.hpp"
#include "frontend/main_menu_back_handler.hpp"
#include "levels/menu_scene.hpp"
#include "platform/tween.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_events.hpp"

namespace furrow {
namespace {

// Enters the main menu scene and drives it with clicks, typed text, a key event and methods called
// by name, then reads back preferences, visibility, positions and tweens. The stored preferences
// decide which way the entry goes: without kNameEnter the name dialog opens, and with it set to 1
// the panel and greeting come in. Tests therefore set preferences before they enter the scene.
// Timing tests use watch(), which runs the frames itself and samples the objects after each one.
class MainMenu : public MenuScene {
protected:
    MainMenu() { log_set_echo(false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }
    // An empty string from ui_click means the click worked. The assertion sits in a helper, so a
    // failure returns from click() only, and the calling test goes on.
    void click(const std::string& path) { ASSERT_EQ(ui_click(object(path)), "") << path; }
    Vec3 local(const std::string& path) { return object(path).transform().local_position(); }
    std::string greeting() { return object("Canvas/MainPanel/Greeting/Text").get_component<Text>()->text; }
    // Each comparison adds 0 or 1, so this counts the error lines now in the log.
    static std::size_t errors() {
        std::size_t n = 0;
        for (const LogLine& l : log_lines()) n += l.level == LogLevel::error;
        return n;
    }

    // When each object starts to move and when its move ends, in seconds from the first frame run.
    struct Motion {
        // A value of -1 means the event was not seen in the frames watched.
        double start = -1, end = -1;
    };
    // Runs n frames and notes, for each path, the first frame in which the object is away from its
    // initial position and the first frame from then on in which its tween has stopped. Both are
    // kept once set, so later moves do not change them. Call it right after the trigger, because
    // the positions it compares with are read on entry.
    std::vector<Motion> watch(const std::vector<std::string>& paths, int n) {
        std::vector<Motion> out(paths.size());
        std::vector<Vec3> first;
        for (const std::string& p : paths) first.push_back(local(p));
        // Taken before the first frame, so something seen in that frame is reported at one frame's
        // length, about 0.017 s, and not at 0.
        double t0 = w.time().time;
        for (int f = 0; f < n; ++f) {
            w.frame(kDt);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                // Looked up again in every frame, since the object may have no tween until its
                // move begins. The end is recorded only when a tween exists.
                Tween* tw = object(paths[i]).get_component<Tween>();
                if (out[i].start < 0 && glm::length(local(paths[i]) - first[i]) > 1e-3f) out[i].start = w.time().time - t0;
                if (out[i].start >= 0 && out[i].end < 0 && tw && !tw->running()) out[i].end = w.time().time - t0;
            }
        }
        return out;
    }
};

TEST_F(MainMenu, FirstRunAsksForTheNameAndCountsItAskedAtOnce) {
    enter("MainMenu");
    EXPECT_EQ(w.prefs().get_int(kNameEnter, 0), 1) << "stored before any name is typed";
    EXPECT_TRUE(shown("Canvas/NameDialog/Card"));
    Tween* t = object("Canvas/NameDialog").get_component<Tween>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ease(), Ease::ease_out_bounce);
    EXPECT_FLOAT_EQ(t->duration(), 1.0f);
    frames(60);
    EXPECT_NEAR(local("Canvas/NameDialog").y, 0.0f, 1e-3f) << "bounced in over a second";
    EXPECT_GT(local("Canvas/MainPanel").y, 700.0f) << "the panel waits off screen";
    // The play button waits below the screen, at a negative height, while the panel waits above
    // it, hence the absolute value.
    EXPECT_GT(std::fabs(local("Canvas/Buttons/PlayButton").y), 700.0f);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(MainMenu, LaterEntriesBringThePanelAndTheGreetingWithoutTheNameRequest) {
    w.prefs().set_int(kNameEnter, 1);
    w.prefs().set_string(kUserName, "Sam");
    enter("MainMenu");
    EXPECT_FALSE(shown("Canvas/NameDialog/Card"));
    EXPECT_TRUE(shown("Canvas/MainPanel"));
    EXPECT_TRUE(shown("Canvas/MainPanel/Greeting"));
    EXPECT_EQ(greeting(), "Helo Sam!");
    frames(61);
    EXPECT_NEAR(local("Canvas/MainPanel").y, 0.0f, 1e-3f) << "linear, one second";
    // With the 61 frames before, this makes 181 frames, or about 3.0 s. The last button starts at
    // 1.51 s and moves for one second, so all four have arrived by about 2.5 s.
    frames(120);
    for (const char* b : {"PlayButton", "SettingsButton", "RateButton", "MoreGamesButton"})
        EXPECT_NEAR(glm::length(local(std::string("Canvas/Buttons/") + b)), 0.0f, 1e-3f) << b;
    EXPECT_EQ(errors(), 0u);
}

TEST_F(MainMenu, ButtonsComeInHalfASecondApartAndGoOutTogetherAtTheirOwnSpeeds) {
    w.prefs().set_int(kNameEnter, 1);
    // Loads the scene directly and runs a single frame instead of calling enter(), so that watch()
    // still sees the buttons at rest before their first move.
    w.load_scene("MainMenu");
    w.frame(kDt);
    const std::vector<std::string> buttons = {"Canvas/Buttons/MoreGamesButton", "Canvas/Buttons/RateButton",
                                              "Canvas/Buttons/SettingsButton", "Canvas/Buttons/PlayButton"};
    // The entry runs in the first frame watched; a move shows from the frame after it starts.
    std::vector<Motion> in = watch(buttons, 240);
    const double frame = 1.0 / 60.0;
    const double starts[] = {0.01, 0.51, 1.01, 1.51};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Two frames are added to each start time: one for the entry and one because a move shows
        // a frame late. The play button is thus expected at 1.51 + 0.033 = 1.543 s, give or take
        // 0.025 s.
        EXPECT_NEAR(in[i].start, starts[i] + 2 * frame, 1.5 * frame) << buttons[i];
        EXPECT_NEAR(in[i].end - in[i].start, 1.0, 1.5 * frame) << buttons[i];
    }
    // The operation that hides the panel also sends the four buttons out, which is what the second
    // watch measures.
    ASSERT_EQ(call_method(*object("Canvas").get_component("ItWeenAnimation"), "HiddinngMainmenueDialouge"), true);
    std::vector<Motion> out = watch(buttons, 240);
    const double lengths[] = {2.0, 3.0, 2.0, 1.0};  // more games, rate, settings, play
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_NEAR(out[i].start, frame, 0.5 * frame) << buttons[i] << " starts with the others";
        // Measured from the call and not from the button's own start. The rate button, for
        // example, must stop between 2.975 and 3.025 s.
        EXPECT_NEAR(out[i].end, lengths[i], 1.5 * frame) << buttons[i];
    }
    EXPECT_EQ(object(buttons[1]).get_component<Tween>()->to(), Vec3(0.0f, -760.0f, 0.0f));
}

// Every move of the menu's motion: which object goes where, with which ease and for how long.
TEST_F(MainMenu, EachOperationMovesItsObjectAsTheTableSays) {
    w.prefs().set_int(kNameEnter, 1);
    enter("MainMenu");
    struct Case {
        const char* operation;
        const char* object;
        Vec3 to;
        Ease ease;
        float seconds;
    };
    // The resting place and the two waiting places above and below the screen. The sideways ones,
    // at 1100 to either side, are written out in the table.
    const Vec3 on{0.0f}, top{0, 780, 0}, bottom{0, -760, 0};
    // ResetPlaybtn has four rows because one call moves four objects. Each row calls it again and
    // looks at another of them.
    const Case cases[] = {
        {"ShowingUsernameDialougeAgain", "Canvas/NameDialog", on, Ease::ease_out_bounce, 1},
        {"HiddinngUsernameDialouge", "Canvas/NameDialog", top, Ease::linear, 1},
        {"ShowingMainmenueDialouge", "Canvas/MainPanel", on, Ease::linear, 1},
        {"HiddinngMainmenueDialouge", "Canvas/MainPanel", top, Ease::linear, 1},
        {"ShowingSettinDialouge", "Canvas/SettingsDialog", on, Ease::ease_out_bounce, 1},
        {"HiddinngSettingDialouge", "Canvas/SettingsDialog", top, Ease::ease_out_bounce, 1},
        {"ResetPlaybtn", "Canvas/Buttons/PlayButton", bottom, Ease::ease_out_bounce, 1},
        {"ResetPlaybtn", "Canvas/Buttons/SettingsButton", {-1100, 0, 0}, Ease::ease_out_bounce, 2},
        {"ResetPlaybtn", "Canvas/Buttons/RateButton", bottom, Ease::ease_out_bounce, 3},
        {"ResetPlaybtn", "Canvas/Buttons/MoreGamesButton", {1100, 0, 0}, Ease::spring, 2},
    };
    Component& motion = *object("Canvas").get_component("ItWeenAnimation");
    for (const Case& c : cases) {
        ASSERT_TRUE(call_method(motion, c.operation)) << c.operation;
        const Tween* t = object(c.object).get_component<Tween>();
        ASSERT_NE(t, nullptr) << c.operation;
        // No frame runs between the call and this check, so even the shortest move is still under
        // way, including one whose object is already at its target.
        EXPECT_TRUE(t->running()) << c.operation;
        EXPECT_EQ(t->to(), c.to) << c.operation << " " << c.object;
        EXPECT_EQ(t->ease(), c.ease) << c.operation << " " << c.object;
        EXPECT_FLOAT_EQ(t->duration(), c.seconds) << c.operation << " " << c.object;
        EXPECT_TRUE(t->is_local()) << c.operation;
    }
    EXPECT_EQ(w.prefs().get_int(kNameEnter, 0), 1);
}

// Calls the cleaning function alone, without a scene. Unwanted bytes are dropped and the rest
// closes up; nothing is put in their place.
TEST(PlayerName, OnlyWholePrintableCharactersUpToTheLimitAreKept) {
    struct Case {
        std::string typed, kept;
    };
    // Only the escape byte itself goes, so the printable "[31m" behind it stays. The limit counts
    // characters and not bytes, so 20 two-byte letters are kept whole. "Byte" is a separate
    // literal because its B would otherwise be read as another hex digit of \xfe.
    const Case cases[] = {
        {"Sam", "Sam"},
        {"", ""},
        {"  Ada  ", "  Ada  "},
        {"Zoë Ünal", "Zoë Ünal"},                                            // letters beyond ASCII, whole
        {"Tab\tNew\nLine\x7f\x1b[31m", "TabNewLine[31m"},                      // control characters go
        {"\xc2\x85Next", "Next"},                                             // so do the C1 ones
        {"Bad\xff\xfe" "Byte", "BadByte"},                                  // bytes that start nothing
        {"Cut\xe2\x82", "Cut"},                                               // a sequence broken off
        {"Over\xc0\xaflong", "Overlong"},                                     // an overlong '/'
        {"Sur\xed\xa0\x80rogate", "Surrogate"},                               // a UTF-16 surrogate
        {"Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrst"},               // 20 characters
        {"ääääääääääääääääääääää", "ääääääääääääääääääää"},                   // 20 characters, 40 bytes
        {"\xf0\x9f\x9a\x9c Tractor", "\xf0\x9f\x9a\x9c Tractor"},             // a four-byte character
    };
    for (const Case& c : cases) EXPECT_EQ(clean_player_name(c.typed), c.kept) << c.typed;
}

// Each case starts from an empty store. The typed ones go through the edit button, the input field
// and the OK button, so they cover the dialog's opening and closing as well as the stored result.
TEST_F(MainMenu, TheGreetingShowsWhatWasStored) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* typed;   // null: no name confirmed
        const char* greeting;
        const char* kept;
    };
    const Case cases[] = {
        {nullptr, nullptr, "Helo !", ""},
        {"Sam", nullptr, "Helo Sam!", "Sam"},
        {"Sam", "", "Helo !", ""},  // an empty name is a name
        {nullptr, "Ada", "Helo Ada!", "Ada"},
        {nullptr, "Ada\n\x1b", "Helo Ada!", "Ada"},
        {"Old\xff", nullptr, "Helo Old!", "Old\xff"},  // a broken stored name never reaches the font
    };
    for (const Case& c : cases) {
        // Removes the name left by the previous case, then puts back the flag that keeps the
        // first-run dialog closed.
        w.prefs().clear();
        w.prefs().set_int(kNameEnter, 1);
        if (c.stored) w.prefs().set_string(kUserName, c.stored);
        enter("MainMenu");
        if (c.typed) {
            click("Canvas/MainPanel/Greeting/EditButton");
            EXPECT_TRUE(shown("Canvas/NameDialog/Card"));
            EXPECT_FALSE(shown("Canvas/MainPanel/Greeting"));
            // Typing an empty string still succeeds, and confirming it replaces "Sam" with an
            // empty name.
            ASSERT_EQ(ui_type(object("Canvas/NameDialog/Card/NameInput"), c.typed), "");
            click("Canvas/NameDialog/Card/OkButton");
            EXPECT_FALSE(shown("Canvas/NameDialog/Card"));
            EXPECT_TRUE(shown("Canvas/MainPanel/Greeting"));
        }
        EXPECT_EQ(greeting(), c.greeting) << (c.stored ? c.stored : "-") << " / " << (c.typed ? c.typed : "-");
        // The fallback "(none)" tells a missing key from a stored empty name. The first case must
        // leave the key missing, while "Sam" replaced by nothing must leave it present and empty.
        // For the broken name the stored bytes stay as they were, because only the shown text is
        // cleaned.
        EXPECT_EQ(w.prefs().get_string(kUserName, "(none)"), c.stored || c.typed ? c.kept : "(none)");
    }
}

TEST_F(MainMenu, RemovingAdsHidesTheButtonSavesAndSwitchesAdvertisingOffTwiceOver) {
    w.prefs().set_int(kNameEnter, 1);
    enter("MainMenu");
    auto& back = *object("Canvas").get_component<MainMenuBackHandler>();
    EXPECT_TRUE(back.ShowBannerInThisScene);
    EXPECT_TRUE(shown("Canvas/RemoveAdsButton"));
    // The second press (a double tap that reached the button before it went) repeats the first.
    for (int press = 0; press < 2; ++press) {
        // The first press hides the button, so the second calls the method directly instead of
        // clicking.
        if (press == 0)
            click("Canvas/RemoveAdsButton");
        else
            back.RemoveAds();
        EXPECT_FALSE(shown("Canvas/RemoveAdsButton"));
        EXPECT_EQ(w.prefs().get_int(kRemoveAds, 0), 1);
        ASSERT_NE(AdsManager::Instance(), nullptr);
        EXPECT_TRUE(AdsManager::Instance()->isAdsRemoved);
    }
    // Closing the settings normally adds one request, as the test for that shows. Here the count
    // must not move.
    int before = ad_requests();
    click("Canvas/Buttons/SettingsButton");
    click("Canvas/SettingsDialog/Card/CloseButton");
    EXPECT_EQ(ad_requests(), before) << "interstitials are off";
    EXPECT_EQ(errors(), 0u);
    // The next entry keeps the button hidden and the banner off this screen.
    enter("MainMenu");
    // The new entry has only the stored preference to go by for the button and the banner flag.
    EXPECT_FALSE(shown("Canvas/RemoveAdsButton"));
    EXPECT_FALSE(object("Canvas").get_component<MainMenuBackHandler>()->ShowBannerInThisScene);
}

TEST_F(MainMenu, ClosingTheSettingsAsksForAnInterstitial) {
    w.prefs().set_int(kNameEnter, 1);
    enter("MainMenu");
    click("Canvas/Buttons/SettingsButton");
    EXPECT_TRUE(shown("Canvas/SettingsDialog/Card"));
    EXPECT_TRUE(shown("Canvas/SettingsDim"));
    // Counted after the dialog is open, so that the single extra request can only belong to the
    // close button.
    int before = ad_requests();
    click("Canvas/SettingsDialog/Card/CloseButton");
    EXPECT_FALSE(shown("Canvas/SettingsDialog/Card"));
    EXPECT_FALSE(shown("Canvas/SettingsDim"));
    EXPECT_EQ(ad_requests(), before + 1);
}

// No preference is set, so the name dialog is open, and the settings are opened on top of it. One
// frame with the key down must be enough to ask for the quit.
TEST_F(MainMenu, TheBackKeyQuitsAtOnceWhateverIsOpen) {
    enter("MainMenu");  // the name dialog is open
    click("Canvas/Buttons/SettingsButton");
    w.input().key_event("Escape", true);
    log_clear();
    w.frame(kDt);
    EXPECT_TRUE(w.quit_requested());
    // The whole list is compared, so the two lines must appear once each and in this order.
    EXPECT_EQ(lines_starting("mainmenu"), (std::vector<std::string>{"mainmenu Back", "mainmenu Back 2"}));
}

}  // namespace
}  // namespace furrow
