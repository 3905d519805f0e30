// The autoplay recorded as one session (--record): the script it writes replays headless to the
// same state hash at every tick, also when the replay's store is saved to its file and loaded
// back from it mid-run. A short session (two levels, a few hundred ticks); bench/determinism does
// the whole autoplay ten times over.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/headless_game.hpp"
#include "app/input_recorder.hpp"
#include "app/script_runner.hpp"
#include "platform/json_fields.hpp"
#include "platform/log.hpp"

namespace furrow {
namespace {

namespace fs = std::filesystem;

fs::path temp_dir() {
    fs::path dir = fs::temp_directory_path() / ("furrow_session_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

// MainGameplay's own plan (its start steps close the help dialog) with two short levels: the
// farmer walks with the joystick for a second, and the level counts as won once that is done.
fs::path short_plan() {
    std::ifstream in(World::default_asset_dir() / "autoplay" / "MainGameplay.json");
    Json plan = Json::parse(in);
    Json levels = Json::object();
    for (int n : {0, 4}) {
        const std::string stick = "Levels/Level" + std::to_string(n) + "/Farmer/JoystickHUD/Joystick";
        levels[std::to_string(n)] = Json::array({
            {{"action", "drag"}, {"control", stick}, {"x", 0.8}, {"y", 1.0}},
            {{"action", "wait"}, {"seconds", 1}},
            {{"action", "release"}, {"control", stick}},
        });
    }
    plan["levels"] = levels;
    plan["win"] = Json::parse(R"({"active": "@UIHandler.HelpDialogue", "is": false})");
    plan["win_after_steps"] = true;
    fs::path file = temp_dir() / "short_session.json";
    std::ofstream(file) << plan.dump();
    return file;
}

struct Recording {
    std::string script;
    std::string trace;  // "FRAME HASH" per tick
};

Recording record_session() {
    std::ostringstream script, trace;
    HeadlessOptions options;
    options.hash_trace = &trace;
    HeadlessGame session(options);
    RecordingStart start{"the autoplay", "", options.dt, options.seed, ""};
    InputRecorder recorder(script, session.world(), start);
    session.record_to(&recorder);
    AutoplayOptions play;
    play.plan_file = short_plan();
    play.levels = {0, 4};
    play.session = &session;
    std::ostringstream out;
    EXPECT_EQ(run_autoplay(play, out, out), 0) << out.str();
    recorder.finish();
    return {script.str(), trace.str()};
}

// Runs a script in a fresh game; its trace.
std::string replay(const std::string& script, const std::optional<fs::path>& prefs = std::nullopt) {
    std::ostringstream trace, out;
    HeadlessOptions options;
    options.hash_trace = &trace;
    options.prefs_file = prefs;
    HeadlessGame game(options);
    ScriptRunner runner(game, out);
    ScriptResult r = runner.run_text(script, "session");
    EXPECT_EQ(r.exit_code, 0) << r.message;
    return trace.str();
}

std::vector<std::string> hashes(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string frame, hash; in >> frame >> hash;) out.push_back(hash);
    return out;
}

// One recording for the suite's tests: recording is the costly part under the sanitizers.
class AutoplaySession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log_set_echo(false);
        recording_ = new Recording(record_session());
    }
    static void TearDownTestSuite() {
        delete recording_;
        recording_ = nullptr;
        fs::remove_all(temp_dir());
    }
    void SetUp() override { log_set_echo(false); }
    static const Recording& recording() { return *recording_; }

private:
    static inline Recording* recording_ = nullptr;
};

TEST_F(AutoplaySession, TheRecordingReplaysToTheSameHashAtEveryTick) {
    const Recording& rec = recording();
    // Each level reseeds and picks its level; the store is otherwise the session's.
    for (const char* line : {"seed 1\npref int LevelNo 0\npref int UnLocked 12\nscene MainGameplay\n",
                             "seed 1\npref int LevelNo 4\nscene MainGameplay\n", "click Canvas/HelpDialogue/Resume\n",
                             "drag Levels/Level4/Farmer/JoystickHUD/Joystick 0.8 1\n"})
        EXPECT_NE(rec.script.find(line), std::string::npos) << "missing: " << line << "\n" << rec.script;
    EXPECT_EQ(rec.script.find("prefs clear"), std::string::npos) << rec.script;

    const std::vector<std::string> recorded = hashes(rec.trace);
    ASSERT_GT(recorded.size(), 300u);
    EXPECT_GT(std::set<std::string>(recorded.begin(), recorded.end()).size(), 100u);  // the state moves
    EXPECT_EQ(hashes(replay(rec.script)), recorded);

    // The trace sees the input: without the joystick the replay parts from the recording.
    std::istringstream lines(rec.script);
    std::string line, still;
    while (std::getline(lines, line))
        if (!line.starts_with("drag ")) still += line + "\n";
    EXPECT_NE(hashes(replay(still)), recorded);
}

// Saved and loaded back mid-run, at a level's start and in the middle of a walk: the replay goes on
// exactly as the uninterrupted recording, so the file holds every stored value to the bit.
TEST_F(AutoplaySession, AReplayWhoseStoreIsSavedAndReloadedMidRunMatchesTheUninterruptedOne) {
    const Recording& rec = recording();
    const std::string level_start = "seed 1\npref int LevelNo 4\n";
    const std::size_t at_level = rec.script.find(level_start);
    ASSERT_NE(at_level, std::string::npos) << rec.script;
    std::string reloaded = rec.script;
    reloaded.insert(at_level, "prefs reload\n");
    const std::size_t mid_walk = reloaded.find("drag Levels/Level4/");
    ASSERT_NE(mid_walk, std::string::npos);
    reloaded.insert(reloaded.find('\n', mid_walk) + 1, "prefs reload\n");
    const fs::path store = temp_dir() / "store.prefs";
    EXPECT_EQ(hashes(replay(reloaded, store)), hashes(rec.trace));
    EXPECT_TRUE(fs::exists(store));

    // The comparison sees the store: emptied there instead, the replay parts from the recording.
    std::string cleared = rec.script;
    cleared.insert(at_level, "prefs clear\n");
    EXPECT_NE(hashes(replay(cleared)), hashes(rec.trace));
}

}  // namespace
}  // namespace furrow
