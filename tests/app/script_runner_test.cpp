// The automation interface: parsing, object names, each command's effect, failures and exit codes.

#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_game.hpp"
#include "app/script_runner.hpp"
#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/type_registry.hpp"
#include "platform/ui/text.hpp"

namespace furrow {
namespace {

// A behaviour for scripts to poke at: a counter, a float, a string and two references.
class ScriptProbe : public Behaviour {
    FURROW_TYPE(ScriptProbe)

public:
    int count = 0;
    float speed = 1.5f;
    std::string note = "idle";
    Ref<Text> label;
    Ref<GameObject> target;

    int frozen = 0;  // frames the time scale stands at 0, as under a loading screen

    // Also what the click test counts: two clicks on Canvas/Add bring `count` from 0 to 4.
    void Add(int n) { count += n; }
    void Rename(const std::string& s) { note = s; }
    // Slows scaled time without stopping it: at 60 frames a second, one game second takes 600000
    // frames.
    void Crawl() { game_time().time_scale = 0.0001f; }
    // Stops scaled time for `frames` calls of on_frame, which then sets the scale back to 1. This
    // works because on_frame is still called while the scale is 0.
    void Freeze(int frames) {
        frozen = frames;
        game_time().time_scale = 0.0f;
    }
    // The byte 0xff never occurs in UTF-8, so the note cannot be written out unchanged as text.
    void Garble() { note = "bad \xff byte"; }  // as a stored name from an old file might read
    void Load(const std::string& scene) { world().load_scene(scene); }
    // Ends by using an empty reference on purpose, to raise the missing-object error in the middle
    // of an operation.
    void Boom() { label->text = "x"; target.reset(); Ref<GameObject> none; none->name(); }
    void on_frame() override {
        // Logs on even frames only; any two frames in a row include one, so `frames 3` is enough
        // for `expect log` to find the line.
        if (game_time().frame_count % 2 == 0) log_info("probe tick");
        // The countdown runs before the test for 0, so Freeze(1) ends at the next on_frame. A
        // count of 0 is left alone and does not touch the time scale.
        if (frozen > 0 && --frozen == 0) game_time().time_scale = 1.0f;
    }

    // These names are what `set`, `expect field` and paths such as `@ScriptProbe.label` use.
    // `frozen` is left out, so scripts cannot reach it as a field.
    void fields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("note", note);
        v("label", label);
        v("target", target);
    }
    // The names `call` accepts. Each argument is converted to the parameter's type, which is why
    // `Add 1e39` is refused while `Rename` takes any text.
    static void methods(MethodTable<ScriptProbe>& m) {
        m.add("Add", &ScriptProbe::Add);
        m.add("Rename", &ScriptProbe::Rename);
        m.add("Boom", &ScriptProbe::Boom);
        m.add("Crawl", &ScriptProbe::Crawl);
        m.add("Freeze", &ScriptProbe::Freeze);
        m.add("Garble", &ScriptProbe::Garble);
        m.add("Load", &ScriptProbe::Load);
    }
};

struct ScriptRun {
    ScriptResult result;
    std::string out;
};

// Runs one script in a game of its own, so no objects or preferences pass from one run to the
// next. The log and the type registry are shared by the process and are prepared here before the
// game is built.
ScriptRun run_script(const std::string& script, std::uint64_t seed = 1, float dt = 1.0f / 60.0f) {
    log_set_echo(false);
    // Without this, `expect log` could be satisfied by a line left over from an earlier run.
    log_clear();
    // Must come before any scene is loaded, because the fixture scene names ScriptProbe as a
    // component type.
    TypeRegistry::instance().add<ScriptProbe>();
    HeadlessOptions options;
    options.asset_dir = FURROW_TEST_FIXTURES "/app";
    options.seed = seed;
    options.dt = dt;
    HeadlessGame game(options);
    std::ostringstream out;
    ScriptRunner runner(game, out);
    // The output is filled in afterwards, since the stream is complete only once the script has
    // run.
    ScriptRun r{runner.run_text(script, "t.txt"), {}};
    r.out = out.str();
    return r;
}

TEST(ScriptRunner, MalformedScriptsExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"scene Probe\nfly away\n", "t.txt:2:"},
        {"frames x\n", "t.txt:1:"},
        {"# ok\n\nwait -1\n", "t.txt:3:"},
        {"pref int K notanumber\n", "t.txt:1:"},
        {"pref long K 3\n", "t.txt:1:"},
        {"key Escape sideways\n", "t.txt:1:"},
        {"expect active Canvas maybe\n", "t.txt:1:"},
        {"expect text Canvas \"unclosed\n", "t.txt:1:"},
        {"expect timescale fast\n", "t.txt:1:"},
        {"prefs wipe\n", "t.txt:1:"},
        {"click\n", "t.txt:1:"},
    };
    for (const Case& c : cases) {
        ScriptRun r = run_script(c.script);
        EXPECT_EQ(r.result.exit_code, 2) << c.script;
        EXPECT_NE(r.result.message.find(c.line), std::string::npos) << r.result.message;
    }
}

// Numbers are read once, when the script is: whatever the game could not hold, or a run could
// not finish, is malformed, with the line and what is wrong.
TEST(ScriptRunner, NumbersOutOfRangeAreMalformed) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Many values sit just past a limit. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits;
    // 1e39 is above the largest float, about 3.4e38; 1e-50 would turn into 0. 9007199254740993 is
    // 2^53 + 1, the first whole number a double cannot hold. At 60 frames a second `wait 16667` is
    // 1000020 frames, just over the million allowed.
    const Case cases[] = {
        {"pref float K 1e39\n", "'1e39' is out of range"},
        {"pref float K -1e39\n", "'-1e39' is out of range"},
        {"pref float K 1e-50\n", "too small for a float"},
        {"pref float K 1e999\n", "'1e999' is out of range"},
        {"pref float K nan\n", "'nan' is not a number"},
        {"pref float K inf\n", "'inf' is not a number"},
        {"pref int K 4294967297\n", "'4294967297' is out of range (-2147483648 to 2147483647)"},
        {"pref int K 99999999999999999999\n", "is out of range"},
        {"pref int K 1.5\n", "'1.5' is not a whole number"},
        {"axis Horizontal 1e300\n", "'1e300' is out of range (-1 to 1)"},
        {"axis Horizontal 1.01\n", "out of range (-1 to 1)"},
        {"tilt 1e300 0 0\n", "'1e300' is out of range"},
        {"tilt 0 0 nan\n", "'nan' is not a number"},
        {"scene Probe\ndrag Canvas 1e300 0\n", "t.txt:2: '1e300' is out of range"},
        {"frames 1000001\n", "'1000001' is out of range (0 to 1000000)"},
        {"frames -1\n", "out of range"},
        {"wait 1e300\n", "at most 1000000 frames"},
        {"wait 16667\n", "at most 1000000 frames"},
        {"gametime 1e300\n", "at most 1000000 frames"},
        {"gametime -1\n", "out of range"},
        {"call Canvas ScriptProbe Add 4294967297\n", "out of range"},
        {"call Canvas ScriptProbe Add 1e39\n", "out of range"},
        {"expect count Crate -1\n", "out of range"},
        {"expect timescale 2..1\n", "not a number or a range"},
        {"expect pref float K 1e999\n", "not a number or a range"},
        {"seed -1\n", "out of range"},
        {"seed 9007199254740993\n", "'9007199254740993' is out of range (0 to 9007199254740992)"},
        {"seed 1.5\n", "not a whole number"},
    };
    for (const Case& c : cases) {
        ScriptRun r = run_script(c.script);
        EXPECT_EQ(r.result.exit_code, 2) << c.script;
        EXPECT_NE(r.result.message.find(c.says), std::string::npos) << c.script << r.result.message;
    }
}

TEST(ScriptRunner, WaitIsLimitedInFramesOfTheScriptsFrameTime) {
    // 16666 s at 60 frames a second is 999960 frames, just inside the limit. The run really steps
    // through them all, so this is a slow test.
    EXPECT_EQ(run_script("wait 16666\n", 1, 1.0f / 60.0f).result.exit_code, 0);
    // With a frame time of 0.0001 s, 1 s is 10000 frames and 101 s is 1010000, so the same limit
    // is reached at just over 100 s.
    ScriptRun fine = run_script("wait 1\n", 1, 0.0001f);
    EXPECT_EQ(fine.result.exit_code, 0) << fine.result.message;
    ScriptRun slow = run_script("wait 101\n", 1, 0.0001f);
    EXPECT_EQ(slow.result.exit_code, 2);
    EXPECT_NE(slow.result.message.find("at most 1000000 frames of 0.0001 s"), std::string::npos) << slow.result.message;
}

TEST(ScriptRunner, ValuesThatAreNotTextOrNestTooDeepAreMalformed) {
    // 70000 nested lists, deep enough to exhaust the stack of a parser that recurses once per
    // level without a bound.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    const std::string cases[] = {
        "scene Probe\nset Canvas ScriptProbe note \"bad \xff byte\"\n",
        "scene Probe\nset Canvas GameObject name \"\xc3\"\n",
        "scene Probe\npref string UserName \"\xed\xa0\x80\"\n",  // a surrogate
        "scene Probe\nset Crate Transform position " + deep + "\n",
        "scene Probe\nexpect field Crate Transform position " + deep + "\n",
    };
    for (const std::string& c : cases) {
        ScriptRun r = run_script(c);
        // Only the start of the script is printed on failure, as the deep ones are over 140000
        // characters long.
        EXPECT_EQ(r.result.exit_code, 2) << c.substr(0, 80);
        EXPECT_NE(r.result.message.find("t.txt:2:"), std::string::npos) << r.result.message.substr(0, 300);
        EXPECT_LT(r.result.message.size(), 400u) << "the message quotes the line in part";
    }
    // UTF-8 text is text, of course.
    EXPECT_EQ(run_script("scene Probe\nset Canvas ScriptProbe note \"Gr\xc3\xbc\xc3\x9f" "e\"\n").result.exit_code, 0);
}

TEST(ScriptRunner, MessagesShowStrayBytesEscapedOnOneLine) {
    // ESC followed by `[2J` clears a terminal, so the bytes must appear as the visible text `\x1b`
    // and `\x01`, not be sent through.
    ScriptRun r = run_script("bo\x1b[2Jot\x01\n");
    EXPECT_EQ(r.result.exit_code, 2);
    EXPECT_NE(r.result.message.find("bo\\x1b[2Jot\\x01"), std::string::npos) << r.result.message;
    // The script's `\n` escape becomes a real line break in the expected text. The failure message
    // quotes that text and must still fit on one line.
    ScriptRun f = run_script("scene Probe\nexpect text Canvas/Label \"two\\nlines\"\ncall Canvas ScriptProbe Garble\n");
    EXPECT_EQ(f.result.exit_code, 1);
    EXPECT_EQ(f.result.message.find('\n'), std::string::npos) << f.result.message;
}

TEST(ScriptRunner, StoredBytesThatAreNotUtf8DumpAndCompareWithoutThrowing) {
    // The 0xff byte is shown as U+FFFD, the bytes ef bf bd, both in the dump and in the failed
    // comparison. Exit status 1 shows that the comparison was made and came out unequal.
    ScriptRun r = run_script("scene Probe\ncall Canvas ScriptProbe Garble\ndump Canvas\nexpect field Canvas ScriptProbe note x\n");
    EXPECT_EQ(r.result.exit_code, 1);
    EXPECT_NE(r.result.message.find("the field is \"bad \xef\xbf\xbd byte\""), std::string::npos) << r.result.message;
    EXPECT_NE(r.out.find("bad \xef\xbf\xbd byte"), std::string::npos);
}

TEST(ScriptRunner, GametimeGivesUpWhenTheTimeScaleStaysTooLowToFinish) {
    // At this scale 10 s of game time would need 6000000 frames, so the command has to give up.
    // That is a failure of the run, status 1, because the script itself is well formed.
    ScriptRun crawl = run_script("scene Probe\ncall Canvas ScriptProbe Crawl\ngametime 10\n");
    EXPECT_EQ(crawl.result.exit_code, 1);
    EXPECT_NE(crawl.result.message.find("t.txt:3: gametime 10: scaled time grows too slowly"), std::string::npos)
        << crawl.result.message;
    EXPECT_NE(crawl.result.message.find("time scale 0.0001"), std::string::npos) << crawl.result.message;
    // A short crawl of the same kind finishes: 0.001 s of game at 0.0001 is 600 frames.
    EXPECT_EQ(run_script("scene Probe\ncall Canvas ScriptProbe Crawl\ngametime 0.001\n").result.exit_code, 0);
    // Time that stands still a while, as under a loading screen, is waited out.
    ScriptRun frozen = run_script("scene Probe\ncall Canvas ScriptProbe Freeze 300\ngametime 1\nexpect timescale 1\n");
    // Freeze holds the scale at 0 for 300 frames, 5 s of real time. Giving up as soon as time
    // stands still would fail here.
    EXPECT_EQ(frozen.result.exit_code, 0) << frozen.result.message;
}

TEST(ScriptRunner, AMalformedSceneFileIsMalformedInputWithTheLoadersMessage) {
    // The same scene is reached in two ways: by the `scene` command, and by a behaviour that asks
    // for it during a call, with a frame run afterwards. Both must exit 2, although the second
    // fails while the game is running.
    for (const char* script : {"scene Malformed\n", "scene Probe\ncall Canvas ScriptProbe Load Malformed\nframes 1\n"}) {
        ScriptRun r = run_script(script);
        EXPECT_EQ(r.result.exit_code, 2) << script;
        EXPECT_NE(r.result.message.find("Malformed.json"), std::string::npos) << r.result.message;
        EXPECT_NE(r.result.message.find("NoSuchType"), std::string::npos) << r.result.message;
    }
}

TEST(ScriptRunner, NothingRunsWhenALaterLineIsMalformed) {
    ScriptRun r = run_script("scene Probe\nexpect scene Nowhere\nbogus\n");
    EXPECT_EQ(r.result.exit_code, 2);
}

TEST(ScriptRunner, FailingExpectExitsOneWithWhatItSaw) {
    ScriptRun r = run_script("scene Probe\nexpect field Canvas ScriptProbe count 5\n");
    EXPECT_EQ(r.result.exit_code, 1);
    EXPECT_NE(r.result.message.find("t.txt:2:"), std::string::npos);
    // The 0 is the actual count; neither the file name, the line number nor the expected 5
    // contains that digit.
    EXPECT_NE(r.result.message.find("0"), std::string::npos) << r.result.message;
}

TEST(ScriptRunner, CommandsAndExpectations) {
    // The steps build on each other, so their order matters. `count` goes from 4 after the clicks
    // to 14 after `Add 10`. Canvas/Panel/Inner is inactive until its parent Panel is switched on.
    // The note accepts `123` as text because the field is a string, and an expected value may
    // contain spaces without quotes. A preference that was never set reads as 0, which is also how
    // the last line sees that `prefs clear` worked.
    ScriptRun r = run_script(R"(# every command against the probe scene
scene Probe
expect scene Probe
expect active Canvas/Label true
expect active Canvas/Panel false
expect active Canvas/Panel/Inner false
expect text Canvas/Label "Hello"
click Canvas/Add
click Canvas/Add
expect field Canvas ScriptProbe count 4
expect field @ScriptProbe ScriptProbe count 3..5
call Canvas ScriptProbe Add 10
expect field Canvas ScriptProbe count 14
call Canvas ScriptProbe Rename "two words"
expect field Canvas ScriptProbe note two words
set Canvas ScriptProbe speed 2.25
expect field Canvas ScriptProbe speed 2.25
set Canvas ScriptProbe note 123
expect field Canvas ScriptProbe note 123
set Canvas ScriptProbe target Crate
expect field Canvas ScriptProbe target Crate
set Canvas/Panel GameObject active true
expect active Canvas/Panel/Inner true
expect active #Panel true
expect text @ScriptProbe.label "Hello"
expect active @ScriptProbe.target true
pref int LevelNo 7
pref float volume 0.5
pref string UserName "Ann Lee"
expect pref int LevelNo 7
expect pref int Missing 0
expect pref float volume 0.4..0.6
expect pref string UserName "Ann Lee"
expect count Crate 2
frames 3
expect log "probe tick"
expect timescale 1
expect field Crate Transform position [1, 2, 3]
expect field Crate Transform position [0.5..1.5, 2, 2..4]
dump Canvas
prefs clear
expect pref int LevelNo 0
)");
    EXPECT_EQ(r.result.exit_code, 0) << r.result.message;
    // The dump goes to the runner's output stream and not into the result message.
    EXPECT_NE(r.out.find("\"ScriptProbe\""), std::string::npos);
}

// The Crate stands at [1, 2, 3]. `[0..2, 2, 3]` fits; in the second script 3 lies outside 4..5, so
// one bad element fails the list. `[1, 2]` matches as far as it goes but is too short.
TEST(ScriptRunner, ListRangesMustHoldForEveryElement) {
    EXPECT_EQ(run_script("scene Probe\nexpect field Crate Transform position [0..2, 2, 3]\n").result.exit_code, 0);
    EXPECT_EQ(run_script("scene Probe\nexpect field Crate Transform position [0..2, 2, 4..5]\n").result.exit_code, 1);
    EXPECT_EQ(run_script("scene Probe\nexpect field Crate Transform position [1, 2]\n").result.exit_code, 1);
}

TEST(ScriptRunner, RefusedOrMissingTargetsFailTheLine) {
    // All of these parse, so none is malformed: whether an object, field or operation exists, and
    // what kind of value it takes, is known only from the running game. Hence status 1 and not 2.
    const char* cases[] = {
        "scene Probe\nclick Canvas/Locked\n",        // not interactable
        "scene Probe\nclick Canvas/Panel/Inner\n",   // inactive, and no button
        "scene Probe\nclick Canvas/Nothing\n",       // no such object
        "scene Probe\ncall Canvas ScriptProbe Fly\n",  // no such operation
        "scene Probe\nset Canvas ScriptProbe wings 2\n",  // no such field
        "scene Probe\nset Canvas ScriptProbe count many\n",  // wrong kind
        "scene Probe\nset Canvas ScriptProbe label Crate\n",  // Crate has no Text
        "scene Nowhere\n",                             // not in the build
        "prefs reload\n",                              // the store has no file
    };
    for (const char* c : cases) {
        ScriptRun r = run_script(c);
        EXPECT_EQ(r.result.exit_code, 1) << c;
    }
    // Run once more to check the message too: a refused click must name its line.
    ScriptRun locked = run_script("scene Probe\nclick Canvas/Locked\n");
    EXPECT_NE(locked.result.message.find("t.txt:2:"), std::string::npos) << locked.result.message;
}

TEST(ScriptRunner, MissingObjectInsideAnOperationIsLoggedNotFatalToTheGame) {
    ScriptRun r = run_script("scene Probe\ncall Canvas ScriptProbe Boom\nframes 2\nexpect log \"ScriptProbe\"\n");
    // The call itself reports the error; the game goes on.
    EXPECT_EQ(r.result.exit_code, 1);
    // The error raised inside Boom comes back as the failure of the `call` line and does not end
    // the test process.
    EXPECT_NE(r.result.message.find("missing"), std::string::npos) << r.result.message;
}

TEST(ScriptRunner, SceneChangesKeepThePersistentAndDropTheRest) {
    // The count of Crate must fall from 2 to 1 across the change; 0 would mean that none had been
    // carried over.
    ScriptRun r = run_script("scene Probe\nexpect count Crate 2\nscene Other\nexpect scene Other\nexpect count Crate 1\n");
    EXPECT_EQ(r.result.exit_code, 0) << r.result.message;
}

TEST(ScriptRunner, GametimeFollowsTheTimeScale) {
    // At scale 1 this is about 120 frames. `count` stays 0 because running frames does not call
    // Add.
    ScriptRun r = run_script("scene Probe\ngametime 2\nexpect field Canvas ScriptProbe count 0\n");
    EXPECT_EQ(r.result.exit_code, 0) << r.result.message;
}

TEST(ScriptRunner, SeedStartsTheRandomNumbersOverAsTheFlagDoes) {
    log_set_echo(false);
    HeadlessOptions options;
    options.asset_dir = FURROW_TEST_FIXTURES "/app";
    HeadlessGame game(options);
    std::ostringstream out;
    ScriptRunner runner(game, out);
    // Takes a number first, so that the generator is no longer at its start and `seed` has to
    // reset it.
    game.world().random().range(0, 100);
    ASSERT_EQ(runner.run_text("seed 7\n", "t.txt").exit_code, 0);
    Random fresh(7);
    // Five draws in a row must agree, over a range wide enough that a chance match is very
    // unlikely.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.world().random().range(0, 1 << 30), fresh.range(0, 1 << 30));
}

TEST(ScriptRunner, SameScriptAndSeedEndInTheSameState) {
    const std::string script = "scene Probe\nclick Canvas/Add\nset Crate Transform position [3, 1, 4]\nframes 30\npref int CoinScore 200\n";
    // Two separate games, so equal hashes cannot come from shared world state.
    ScriptRun a = run_script(script, 7), b = run_script(script, 7);
    // Checked before the hashes, since two runs that both failed early could agree as well.
    ASSERT_EQ(a.result.exit_code, 0) << a.result.message;
    EXPECT_EQ(a.result.state_hash, b.result.state_hash);
    // Differs from the first script only in the last coordinate, 5 for 4, which shows that the
    // hash takes in object positions and is not a constant.
    ScriptRun c = run_script("scene Probe\nclick Canvas/Add\nset Crate Transform position [3, 1, 5]\nframes 30\npref int CoinScore 200\n", 7);
    EXPECT_NE(a.result.state_hash, c.result.state_hash);
}

}  // namespace
}  // namespace furrow
