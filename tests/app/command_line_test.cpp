// The furrow command's flags and exit codes, run as a child process.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Outcome {
    // The exit code, or -1 for a child that ended in another way, which matches none of the codes
    // expected here.
    int status;
    std::string output;  // stdout and stderr together
};

// `streams` picks what is read back: both, or stdout alone ("2>/dev/null").
Outcome furrow(const std::string& args, const char* streams = "2>&1") {
    // Appended piece by piece: GCC 12 warns falsely (-Warray-bounds) on one long chain of literals.
    std::string cmd = "FURROW_ASSETS=";
    // The assignment in front of the program sets FURROW_ASSETS for this one command, so the child
    // uses the fixture assets while the test's own environment stays as it was. The blank after
    // /app ends the value; without it the program's path would become part of it.
    for (const char* piece : {FURROW_TEST_FIXTURES, "/app ", FURROW_BINARY, " "}) cmd += piece;
    // The arguments reach the shell unquoted, so it splits them and expands what they hold. One
    // case below relies on this to build raw bytes with printf.
    cmd += args + " " + streams;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // This is a wait status and not yet the exit code. The loop above has read to the end by now,
    // so the child could write all its output.
    int raw = pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// Writes a script to the temporary folder and returns its path. Callers paste the path into a
// shell command without quotes, so the name must not hold blanks or shell characters. The same
// name overwrites the earlier script.
std::string write_script(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("furrow_cli_" + name + ".txt");
    std::ofstream(path) << text;
    return path.string();
}

TEST(CommandLine, BadFlagsPrintUsageAndExitTwo) {
    // One row for each kind of mistake: an unknown flag, a value that is no number, a number out
    // of range, a missing value, and a flag without the --headless it needs.
    for (const char* args : {"--fly", "--headless --seed abc", "--headless --dt 0", "--headless --script",
                             "--script x.txt"}) {
        Outcome o = furrow(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.output.find("usage: furrow"), std::string::npos) << args << "\n" << o.output;
    }
}

// Code 1 means that the script ran and an expectation did not hold, and code 2 that it could not
// be run as written. A caller can thus tell a failed check from a broken script.
TEST(CommandLine, ScriptExitCodes) {
    std::string pass = write_script("pass", "scene Other\nexpect scene Other\n");
    // The fault sits on the second line in this script and the next, so both messages must contain
    // ":2:", the line number.
    std::string fail = write_script("fail", "scene Other\nexpect scene Probe\n");
    std::string bad = write_script("bad", "scene Other\njump\n");
    EXPECT_EQ(furrow("--headless --script " + pass).status, 0);
    Outcome f = furrow("--headless --script " + fail);
    EXPECT_EQ(f.status, 1);
    EXPECT_NE(f.output.find(":2:"), std::string::npos) << f.output;
    Outcome b = furrow("--headless --script " + bad);
    EXPECT_EQ(b.status, 2);
    EXPECT_NE(b.output.find(":2:"), std::string::npos) << b.output;
    EXPECT_EQ(furrow("--headless --script /nonexistent/script.txt").status, 2);
}

TEST(CommandLine, HelpExitsZero) { EXPECT_EQ(furrow("--help").status, 0); }

// Flags that do nothing where they are given, or numbers a run could not use, are refused.
TEST(CommandLine, FlagsThatWouldBeIgnoredOrCannotFinishAreRefused) {
    std::string script = write_script("ok", "frames 1\n");
    // The arguments are a std::string because some rows append the path of the script, which is
    // known only at run time.
    struct Case {
        std::string args;
        const char* says;
    };
    // 1e-46 is smaller than the smallest float and would become 0, a time step that never
    // advances. NaN compares false with both limits, so a test for "below the minimum or above the
    // maximum" would let it through. In the --seed row the shell's printf makes the bytes 0xff and
    // 0x1b, and the message must show them as text, so that they cannot act on the terminal.
    const Case cases[] = {
        {"--headless --dt 1e-46", "--dt takes seconds from 0.0001 to 1"},
        {"--headless --dt 0.00009", "--dt takes seconds from 0.0001 to 1"},
        {"--headless --dt nan", "--dt takes seconds"},
        {"--headless --frames 1000001", "--frames takes a whole number from 0 to 1000000"},
        {"--bench-frames 1000001", "--bench-frames takes a whole number from 1 to 1000000"},
        {"--render-scale 0.2", "--render-scale takes a number from 0.25 to 1, not '0.2'"},
        {"--render-scale 1.5", "--render-scale takes a number from 0.25 to 1"},
        {"--render-scale nan", "--render-scale takes a number from 0.25 to 1"},
        {"--render-scale 0.7x", "--render-scale takes a number from 0.25 to 1"},
        {"--render-scale", "missing value for --render-scale"},
        {"--headless --render-scale 0.5", "the desktop game's flags do not go with --headless"},
        {"--shadows low", "--shadows takes on, off or auto, not 'low'"},
        {"--shadows", "missing value for --shadows"},
        {"--headless --shadows off", "the desktop game's flags do not go with --headless"},
        {"--headless --frames 5 --script " + script, "--frames goes with --headless alone"},
        {"--headless --autoplay --prefs /tmp/furrow_cli_prefs.txt", "--prefs does not go with --autoplay"},
        {"--headless --level 3", "--level and --all go with --headless --autoplay"},
        {"--headless --all --script " + script, "--level and --all go with"},
        {"--headless --scene Probe", "--scene goes with --autoplay"},
        {"--headless --scene Probe --script " + script, "--scene goes with --autoplay"},
        {"--headless --seed \"$(printf '\\377\\033[2J')\"", "not '\\xff\\x1b[2J'"},  // escaped, not raw
        {"--hash", "--hash and --hash-trace go with --headless"},
        {"--headless --hash-trace", "missing value for --hash-trace"},
        {"--headless --hash-trace /nonexistent/dir/trace.txt", "--hash-trace: cannot write"},
        {"--headless --autoplay --record /nonexistent/dir/session.txt", "--record: cannot write"},
        {"--headless --autoplay --episodes --scene Episode2", "--level or --all go with --episodes only"},
        {"--headless --autoplay --level 2 --scene Episode2", "--level or --all go with --episodes only"},
    };
    for (const Case& c : cases) {
        Outcome o = furrow(c.args);
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
    }
}

// The state hash, at the end and per frame, so that runs compare from outside: the same run gives
// the same lines, the last traced hash is the one printed, and other input gives another.
TEST(CommandLine, TheStateHashIsPrintedAtTheEndAndTracedPerFrame) {
    const std::string trace = (std::filesystem::temp_directory_path() / "furrow_cli_hash_trace.txt").string();
    // Runs a script and returns its standard output with the lines of the trace. The script and
    // the trace keep their names from run to run, so the trace has to be read before the next call
    // replaces it.
    auto run = [&](const std::string& script_text) {
        std::string script = write_script("hash", script_text);
        // Stderr is dropped, so the comparisons below see only what the command prints as its
        // result.
        Outcome o = furrow("--headless --hash --hash-trace " + trace + " --script " + script, "2>/dev/null");
        EXPECT_EQ(o.status, 0) << o.output;
        std::ifstream in(trace);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return std::make_pair(o.output, lines);
    };
    auto [out, lines] = run("scene Other\nframes 3\n");
    std::size_t at = out.find("state hash ");
    ASSERT_NE(at, std::string::npos) << out;
    // "state hash " is 11 characters long, and the hash after it is 16 hexadecimal digits, which
    // is 64 bits.
    const std::string hash = out.substr(at + 11, 16);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << out;
    ASSERT_EQ(lines.size(), 5u);  // the scene's load and first frame, then three
    EXPECT_EQ(lines.front().substr(0, 2), "1 ");
    // Frames count from 1, so the fifth line belongs to frame 5, and its hash must be the one
    // printed at the end.
    EXPECT_EQ(lines.back(), "5 " + hash);
    // Equal lines also show that the trace file is written anew: appending would give ten lines on
    // this second run.
    EXPECT_EQ(run("scene Other\nframes 3\n"), std::make_pair(out, lines));
    EXPECT_NE(run("scene Other\npref int Coins 5\nframes 3\n").first, out);  // stored values count
}

// /dev/zero never ends, so reading it as a script would not finish, and a directory has no text to
// run. Both have to be turned down before any reading, and neither may be reported as a passed
// script.
TEST(CommandLine, ScriptThatIsNotARegularFileIsRefused) {
    for (const char* path : {"/tmp", "/dev/zero"}) {
        Outcome o = furrow(std::string("--headless --script ") + path);
        EXPECT_EQ(o.status, 2) << path;
        EXPECT_EQ(o.output.find("script passed"), std::string::npos) << o.output;
    }
}

// The script itself is fine here and the scene it loads is not. That still counts as a run that
// could not be made, so the code is 2 and not 1, and the message has to name the scene's file.
TEST(CommandLine, AMalformedSceneFileExitsTwoWithTheLoadersMessage) {
    Outcome o = furrow("--headless --script " + write_script("malformed", "scene Malformed\n"));
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("Malformed.json"), std::string::npos) << o.output;
}

TEST(CommandLine, AutoplayErrorsGoToStderr) {
    // Standard output must stay empty on an error, so that a caller who stores the results table
    // gets no message mixed into it. The second run reads both streams to show that the message
    // does appear.
    Outcome stdout_only = furrow("--headless --autoplay --scene Nowhere", "2>/dev/null");
    EXPECT_EQ(stdout_only.status, 2);
    EXPECT_EQ(stdout_only.output, "");
    Outcome both = furrow("--headless --autoplay --scene Nowhere");
    EXPECT_NE(both.output.find("autoplay: "), std::string::npos) << both.output;
    // A scene is given by name, and a path in its place ends with code 2.
    EXPECT_EQ(furrow("--headless --autoplay --scene ../scenes/Probe").status, 2);
}

}  // namespace
