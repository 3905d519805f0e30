// The furrow command's flags and exit codes, run as a child process.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string output;  // stdout and stderr together
};

Outcome furrow(const std::string& args) {
    std::string cmd = std::string("FURROW_ASSETS=") + FURROW_TEST_FIXTURES + "/app " + FURROW_BINARY + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int raw = pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

std::string write_script(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("furrow_cli_" + name + ".txt");
    std::ofstream(path) << text;
    return path.string();
}

TEST(CommandLine, BadFlagsPrintUsageAndExitTwo) {
    for (const char* args : {"--fly", "--headless --seed abc", "--headless --dt 0", "--headless --script",
                             "--script x.txt"}) {
        Outcome o = furrow(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.output.find("usage: furrow"), std::string::npos) << args << "\n" << o.output;
    }
}

TEST(CommandLine, ScriptExitCodes) {
    std::string pass = write_script("pass", "scene Other\nexpect scene Other\n");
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

}  // namespace
