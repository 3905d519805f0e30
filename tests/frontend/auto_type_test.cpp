// The briefing typewriter: the panel drops to (0, -70), the text types two frames a letter after a
// 2.5 s wait in game time, then the controls show; a missing one ends the reveal there. The
// briefing prefab loads into a scene as a level or an episode would place it.

#include "frontend/auto_type.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_types.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// A briefing over a HUD whose controls start hidden, as a driving scene has them.
class AutoTypeTest : public ::testing::Test {
protected:
    AutoTypeTest() {
        register_game_types();
        log_set_echo(false);
        // Drops lines left by an earlier test, so log_contains finds only what this one caused.
        log_clear();
    }

    // Builds by hand the objects the reveal looks up by name, each in its unrevealed state:
    // inactive, disabled or scaled to zero. The message has to be in the text before the closing
    // frame, which takes it and clears it. The given dt stays the length of every later frame, so
    // the frame counts in the tests depend on it.
    void build(const std::string& message, bool with_joystick = true, float dt = 1.0f / 60.0f) {
        dt_ = dt;
        GameObject* canvas = w.create("Canvas");
        canvas->add_component<Canvas>();
        for (const char* name : {"Up", "Down"}) w.create(name, &canvas->transform())->set_active(false);
        for (const char* name : {"Joystick", "MobileJoystick"}) {
            // Leaves out only this stick; MobileJoystick is still built, so a test can see that
            // nothing after the missing one is touched.
            if (!with_joystick && std::string(name) == "Joystick") continue;
            GameObject* stick = w.create(name, &canvas->transform());
            stick->add_component<Image>()->set_enabled(false);
            w.create("Knob", &stick->transform())->add_component<Image>()->set_enabled(false);
        }
        w.create("MiniMapCircle", &canvas->transform())->transform().set_local_scale(Vec3(0.0f));
        for (const char* name : {"Pause", "Help"})
            w.create(name, &canvas->transform())->add_component<Button>()->set_enabled(false);
        panel = w.create("Briefing", &canvas->transform());
        panel->add_component<Rect>();
        panel->transform().set_local_position({0.0f, 400.0f, 0.0f});
        text_object = w.create("Text", &panel->transform());
        text = text_object->add_component<Text>();
        text->text = message;
        text_object->add_component<AudioSource>();
        typer = text_object->add_component<AutoType>();
        typer->sound = "click";
        // Runs before build returns, so the tests count their frames from after the entry.
        frame();  // the entry
    }
    void frame() { w.frame(dt_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Up comes before the joysticks in the reveal and Pause after them, so both together mean it
    // got past the sticks. Up is looked up with inactive objects included, because it is hidden
    // until then.
    bool revealed() const {
        return w.find_path("Canvas/Up", true)->active_self() && w.find("Pause")->get_component<Button>()->enabled();
    }
    /// Frames until the reveal, or -1 within `limit`.
    int frames_to_reveal(int limit) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (revealed()) return i;
        }
        return -1;
    }

    World w;
    float dt_ = 1.0f / 60.0f;
    GameObject* panel = nullptr;
    GameObject* text_object = nullptr;
    Text* text = nullptr;
    AutoType* typer = nullptr;
};

TEST_F(AutoTypeTest, TheTextIsTakenAndClearedAndThePanelDrops) {
    build("Drive to the barn.");
    EXPECT_EQ(typer->message, "Drive to the barn.");
    EXPECT_EQ(text->text, "");
    // The tween sits on the panel, the parent of the object that carries the typewriter.
    Tween* t = panel->get_component<Tween>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->to(), Vec3(0.0f, -70.0f, 0.0f));
    EXPECT_TRUE(t->is_local());
    EXPECT_EQ(t->ease(), Ease::ease_out_bounce);
    EXPECT_FLOAT_EQ(t->duration(), 4.0f);
    // 241 frames at 1/60 s are about 4.02 s, just past the 4 s slide.
    frames(241);
    EXPECT_NEAR(panel->transform().local_position().y, -70.0f, 1e-3f);
}

TEST_F(AutoTypeTest, AnEmptyBriefingRevealsTheControlsAfterTheWait) {
    build("");
    EXPECT_FALSE(revealed());
    int n = frames_to_reveal(400);
    // 2.5 s of game time at 60 frames a second, then the frame that runs the due sequence.
    EXPECT_NEAR(n, 150, 1);
    EXPECT_TRUE(w.find_path("Canvas/Down", true)->active_self());
    EXPECT_TRUE(w.find("Joystick")->get_component<Image>()->enabled());
    EXPECT_TRUE(w.find("MobileJoystick")->get_component<Image>()->enabled());
    EXPECT_TRUE(w.find_path("Canvas/Joystick/Knob", true)->get_component<Image>()->enabled()) << "with its knob";
    EXPECT_TRUE(w.find_path("Canvas/MobileJoystick/Knob", true)->get_component<Image>()->enabled());
    EXPECT_EQ(w.find("MiniMapCircle")->transform().local_scale(), Vec3(1.0f));
    EXPECT_TRUE(w.find("Help")->get_component<Button>()->enabled());
}

TEST_F(AutoTypeTest, SixtyLettersAtThirtyFramesASecondTakeFourSecondsAfterTheWait) {
    const std::string message(60, 'a');
    build(message, true, 1.0f / 30.0f);
    // 74 frames at 1/30 s are 2.47 s, one frame short of the wait's end.
    frames(74);
    EXPECT_EQ(text->text, "") << "nothing before 2.5 s";
    int n = frames_to_reveal(400);
    ASSERT_GT(n, 0);
    // Sixty letters at two frames each are 120 frames, or 4 s at this rate; the tolerance is two
    // frames.
    EXPECT_NEAR((74 + n) / 30.0, 2.5 + 4.0, 2.0 / 30.0);
    EXPECT_EQ(text->text, message);
    EXPECT_EQ(text_object->get_component<AudioSource>()->one_shots(), 60) << "a click a letter";
}

TEST_F(AutoTypeTest, LettersBeyondAsciiAreTypedWhole) {
    build("Grüße");
    frames(150);
    std::vector<std::string> seen;
    // Five letters need ten frames, which leaves two spare. The first of them must already show G,
    // since an empty text would be recorded too.
    for (int i = 0; i < 12; ++i) {
        frame();
        // Records a text only when it changes, so the two frames a letter stays count once. A
        // letter typed byte by byte would add an entry, as ü and ß take two bytes each in UTF-8.
        if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"G", "Gr", "Grü", "Grüß", "Grüße"}));
}

TEST_F(AutoTypeTest, APausedGameHoldsTheBriefingInItsWait) {
    build("Go");
    w.time().time_scale = 0.0f;
    frames(600);
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(revealed());
    w.time().time_scale = 1.0f;
    // The 600 paused frames count for nothing: the full wait of 150 frames is still to come, then
    // two letters at two frames each.
    EXPECT_NEAR(frames_to_reveal(400), 150 + 4, 1);
    EXPECT_EQ(text->text, "Go");
}

TEST_F(AutoTypeTest, AMissingControlEndsTheRevealThere) {
    build("", false);
    // With no letters to type, the reveal is due after about 150 frames, so 200 are well past it.
    frames(200);
    EXPECT_TRUE(w.find_path("Canvas/Up", true)->active_self()) << "shown before the missing one";
    EXPECT_FALSE(w.find("MobileJoystick")->get_component<Image>()->enabled()) << "nothing after it";
    EXPECT_FALSE(w.find("Pause")->get_component<Button>()->enabled());
    EXPECT_TRUE(log_contains("no object named 'Joystick'"));
}

// The farmer's HUD hides while he drives: its controls are revealed all the same, to be there
// when he gets out.
TEST_F(AutoTypeTest, AControlHiddenAtTheRevealIsRevealedAllTheSame) {
    build("");
    GameObject* stick = w.find("MobileJoystick");
    stick->set_active(false);
    frames(200);
    // The image's enabled flag is separate from the object's active flag, so it can be set while
    // the stick is hidden.
    EXPECT_TRUE(stick->get_component<Image>()->enabled());
    EXPECT_TRUE(w.find_path("Canvas/MobileJoystick/Knob", true)->get_component<Image>()->enabled());
    EXPECT_TRUE(w.find("Help")->get_component<Button>()->enabled()) << "and the reveal goes on past it";
}

// The prefab, placed as a scene places it with its own briefing.
TEST(BriefingPrefab, LoadsAsAPanelWithItsTypewriter) {
    namespace fs = std::filesystem;
    register_game_types();
    log_set_echo(false);
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("furrow_briefing_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // Links the real prefabs, so the shipped briefing is what loads; only the scene around it is
    // written here.
    fs::create_directory_symlink(fs::path(FURROW_ASSET_DIR) / "prefabs", dir / "prefabs");
    std::ofstream(dir / "scenes" / "Yard.json") << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Briefing", "prefab": "briefing",
        "override": {"Text": {"components": [{"type": "Text", "text": "Plough the field."}]}}}]}]})";
    {
        // Lives in an inner block, so the world is gone before its asset directory is removed.
        World w(dir);
        w.load_scene("Yard");
        w.frame(1.0f / 60.0f);
        w.frame(1.0f / 60.0f);
        ASSERT_EQ(w.active_scene().name(), "Yard");
        AutoType* typer = w.find_first<AutoType>();
        ASSERT_NE(typer, nullptr);
        EXPECT_EQ(typer->message, "Plough the field.");
        EXPECT_EQ(typer->game_object().transform().parent()->game_object().name(), "Briefing");
        EXPECT_EQ(typer->sound, "click");
    }
    // Removes the link itself without following it, so the real prefabs stay.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace furrow
