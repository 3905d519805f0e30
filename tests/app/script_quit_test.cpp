// A quit in a script run: `expect quit` sees the game's request, and no frame runs after it.

#include <gtest/gtest.h>

#include <sstream>

#include "app/game_types.hpp"
#include "app/headless_game.hpp"
#include "app/script_runner.hpp"
#include "platform/log.hpp"

namespace furrow {
namespace {

TEST(ScriptQuit, ExpectQuitSeesTheRequestAndNoFrameRunsAfterIt) {
    register_game_types();
    log_set_echo(false);
    HeadlessGame game(HeadlessOptions{});
    std::ostringstream out;
    ScriptRunner runner(game, out);
    // Checks the request from both sides: false before Escape, then true after one frame has
    // handled the key. A bare `expect quit` means the same as `expect quit true`.
    ScriptResult r = runner.run_text(R"(scene Menu
expect quit false
key Escape down
frames 1
expect quit
expect quit true
)",
                                     "quit.txt");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    std::uint64_t frames = game.world().time().frame_count;
    double time = game.world().time().time;
    // After the request, commands that would advance the game still succeed but do nothing, so
    // frame count and time must match the values saved above exactly.
    r = runner.run_text("frames 30\nwait 2\ngametime 5\nexpect quit\n", "after.txt");
    EXPECT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(game.world().time().frame_count, frames);
    EXPECT_EQ(game.world().time().time, time);
    r = runner.run_text("expect quit false\n", "still.txt");
    // A well-formed expectation that does not hold exits 1; malformed ones exit 2.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.message.find("the game has asked to quit"), std::string::npos) << r.message;
}

// Covers a wrong word, a surplus argument and a missing subject. No scene is loaded, as the text
// alone is enough to reject them.
TEST(ScriptQuit, MalformedQuitExpectationsExitTwo) {
    HeadlessGame game(HeadlessOptions{});
    std::ostringstream out;
    ScriptRunner runner(game, out);
    for (const char* script : {"expect quit maybe\n", "expect quit true false\n", "expect\n"})
        EXPECT_EQ(runner.run_text(script, "bad.txt").exit_code, 2) << script;
}

}  // namespace
}  // namespace furrow
