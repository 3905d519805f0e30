// A played session written as a script replays headless to the same state: the session below
// is played through the desktop game's input path (pointers on the laid-out widgets, keys through
// the key table) and recorded; the script runner then plays the recording in a fresh game.

#include "app/input_recorder.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless_game.hpp"
#include "app/key_map.hpp"
#include "app/pointer_input.hpp"
#include "app/script_parser.hpp"
#include "app/script_runner.hpp"
#include "platform/log.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {
namespace {

constexpr float kWidth = 1280, kHeight = 720;

// The desktop game's input path, without a window.
struct Session {
    explicit Session(int stored_coins) {
        game.world().prefs().set_int("CoinScore", stored_coins);
        RecordingStart start;
        start.dt = game.dt();
        start.prefs = game.world().prefs().describe();
        recorder = std::make_unique<InputRecorder>(script, game.world(), start);
        EXPECT_EQ(game.enter_scene(kFirstScene), "");
    }

    World& world() { return game.world(); }
    UiLayout layout() { return lay_out_ui(world(), kWidth, kHeight); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pointers.flush(layout(), recorder.get());
            game.frame();
            recorder->frame_done();
        }
    }
    // A point inside the object's rectangle, (0.5, 0.5) its middle.
    Vec2 point(const std::string& path, Vec2 at = {0.5f, 0.5f}) {
        GameObject* o = world().find(path);
        EXPECT_NE(o, nullptr) << path << " in " << world().active_scene().name();
        if (!o) return {-1, -1};
        UiLayout l = layout();
        const LaidOutWidget* w = l.find(*o);
        EXPECT_NE(w, nullptr) << path;
        return w ? w->transform.apply({w->rect.x + w->rect.w * at.x, w->rect.y + w->rect.h * at.y}) : Vec2{-1, -1};
    }
    void tap(const std::string& path) {
        Vec2 p = point(path);
        pointers.down(layout(), 0, p, recorder.get());
        frames(2);
        pointers.up(0, p, recorder.get());
        frames(1);
    }
    void key(const std::string& name) {
        keys.keyboard(world(), name, true, recorder.get());
        frames(3);
        keys.keyboard(world(), name, false, recorder.get());
        frames(1);
    }
    void frames_until(const std::string& scene, int most) {
        for (int i = 0; i < most && world().active_scene().name() != scene; ++i) frames(1);
        ASSERT_EQ(world().active_scene().name(), scene);
    }

    HeadlessGame game{HeadlessOptions{}};
    std::ostringstream script;
    std::unique_ptr<InputRecorder> recorder;
    PointerInput pointers;
    KeyMapper keys;
};

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { log_set_echo(false); }
};

TEST_F(InputRecorderTest, ARecordedSessionReplaysHeadlessToTheSameState) {
    std::string recording;
    std::uint64_t played = 0;
    {
        Session s(150);
        s.frames_until("Menu", 5);
        s.frames(10);
        s.tap("Canvas/LevelsButton");
        s.frames_until("MainMenue", 120);
        s.frames(5);
        // The volume slider, dragged across with the mouse.
        s.tap("Canvas/SettingsButton");
        Vec2 from = s.point("Canvas/SettingDialouge/VolumeSlider", {0.3f, 0.5f});
        Vec2 to = s.point("Canvas/SettingDialouge/VolumeSlider", {0.8f, 0.5f});
        s.pointers.down(s.layout(), 0, from, s.recorder.get());
        s.frames(2);
        s.pointers.move(0, glm::mix(from, to, 0.5f));
        s.frames(1);
        s.pointers.move(0, to);
        s.frames(1);
        s.pointers.up(0, to, s.recorder.get());
        s.frames(2);
        s.tap("Canvas/SettingDialouge/Close");
        s.tap("Canvas/PlayButton");
        s.frames_until("LevelSelection", 5);
        s.frames(2);
        s.tap("Canvas/Levels/Level0");
        s.frames_until("MainGameplay", 5);
        s.frames(150);
        s.key("P");  // the pause button, through the key table
        s.frames(20);
        s.key("Escape");  // the back key, as the game reads it: back to the level selection
        s.frames(30);
        s.recorder->finish();
        recording = s.script.str();
        played = s.world().state_hash();
        EXPECT_EQ(s.world().active_scene().name(), "LevelSelection");
    }
    // What the script says, in the script language.
    for (const char* line :
         {"pref int CoinScore 150\nboot\n", "press Canvas/LevelsButton\n", "release Canvas/LevelsButton\n",
          "press Canvas/SettingDialouge/VolumeSlider\ndrag Canvas/SettingDialouge/VolumeSlider ",
          "key P down\nclick Canvas/HUD/PauseButton\n", "key Escape up\n", "frames 151\n"})
        EXPECT_NE(recording.find(line), std::string::npos) << "missing: " << line << "\n" << recording;
    EXPECT_EQ(recording.find("warning"), std::string::npos) << recording;

    HeadlessGame replay{HeadlessOptions{}};
    std::ostringstream out;
    ScriptRunner runner(replay, out);
    ScriptResult r = runner.run_text(recording, "recording");
    ASSERT_EQ(r.exit_code, 0) << r.message << "\n" << recording;
    EXPECT_EQ(replay.world().active_scene().name(), "LevelSelection");
    EXPECT_EQ(r.state_hash, played) << recording;

    // The hash sees the input: without the slider's drags the replay ends elsewhere.
    std::istringstream lines(recording);
    std::string line, without_drags;
    while (std::getline(lines, line))
        if (!line.starts_with("drag ")) without_drags += line + "\n";
    HeadlessGame other{HeadlessOptions{}};
    ScriptRunner other_runner(other, out);
    ScriptResult o = other_runner.run_text(without_drags, "without drags");
    ASSERT_EQ(o.exit_code, 0) << o.message;
    EXPECT_NE(o.state_hash, played);
}

TEST_F(InputRecorderTest, WordsThatNeedIt_AreQuotedSoTheScriptReadsThemBack) {
    struct Case {
        const char* text;
        const char* word;
    } cases[] = {
        {"Canvas/Play", "Canvas/Play"},
        {"Canvas/Sack (1)", "\"Canvas/Sack (1)\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputRecorder::word(c.text), c.word);
        std::vector<ScriptCommand> parsed;
        std::string error;
        ASSERT_TRUE(parse_script(std::string("press ") + InputRecorder::word(c.text) + "\n", "t", ScriptSetting{}, parsed, error))
            << error;
        EXPECT_EQ(parsed[0].words[1], c.text);
    }
}

// Stored values written between frames (by whoever drives the game) go into the script as what
// changed, or as the whole store when a key went away.
TEST_F(InputRecorderTest, StoredValuesThatChanged_AreWrittenAsTheirLines) {
    struct Case {
        const char* before;
        const char* after;
        const char* lines;
    } cases[] = {
        {"int A 1\nint B 2\n", "int A 1\nint B 2\n", ""},
        {"int A 1\nint B 2\n", "int A 1\nint B 3\n", "pref int B 3\n"},
        {"int A 1\n", "int A 1\nstring C \"two words\"\n", "pref string C \"two words\"\n"},
        {"int A 1\nint B 2\n", "int B 2\n", "prefs clear\npref int B 2\n"},
        {"int A 1\n", "float A 1.5\n", "pref float A 1.5\n"},
    };
    HeadlessGame game{HeadlessOptions{}};
    for (const Case& c : cases) {
        std::ostringstream out;
        InputRecorder recorder(out, game.world(), RecordingStart{"a test", "", 1.0f / 60.0f, 1, ""});
        const std::string header = out.str();
        recorder.prefs(c.before, c.after);
        EXPECT_EQ(out.str().substr(header.size()), c.lines) << c.before << " -> " << c.after;
    }
}

}  // namespace
}  // namespace furrow
