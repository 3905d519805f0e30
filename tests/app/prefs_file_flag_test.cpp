// The game with a --prefs file that is no store, and with a file size limit while it saves: a
// clear error and exit status 2 instead of a renamed folder or a hang, and a reported write error
// instead of a death by SIGXFSZ.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace furrow {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended it
    std::string errors;
};

// Runs the game with `args`, its stderr captured, under a file size limit when one is given. An
// alarm ends a run that hangs.
GameRun run_game(const std::vector<std::string>& args, rlim_t file_size_limit = RLIM_INFINITY) {
    int err[2];
    if (::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        if (file_size_limit != RLIM_INFINITY) {
            rlimit limit{file_size_limit, file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(60);
        std::vector<char*> argv{const_cast<char*>(FURROW_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(FURROW_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    GameRun run;
    char buf[4096];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) run.errors.append(buf, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return run;
}

class PrefsFlag : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("furrow_prefs_flag_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(PrefsFlag, AFolderOrFifoIsAClearErrorAndLeftAsItIs) {
    const fs::path folder = dir_ / "saves";
    fs::create_directories(folder / "keep");
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, what] : {std::pair{folder, "is a folder"}, std::pair{fifo, "is a FIFO"}}) {
        SCOPED_TRACE(path.string());
        const GameRun run = run_game({"--headless", "--prefs", path.string(), "--frames", "1"});
        EXPECT_TRUE(run.exited) << "ended by signal " << run.status;
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_NE(run.errors.find(path.string()), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(what), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(path.string() + ".corrupt"));
    }
    EXPECT_TRUE(fs::is_directory(folder / "keep"));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// `ulimit -f`: the save fails with "File too large", which the game reports; it is not killed.
TEST_F(PrefsFlag, AFileSizeLimitIsAReportedWriteError) {
    const fs::path script = dir_ / "big.txt", prefs = dir_ / "prefs.txt";
    std::ofstream(script) << "pref string big " << std::string(8000, 'x') << "\n";
    const GameRun run = run_game({"--headless", "--script", script.string(), "--prefs", prefs.string()}, 4096);
    EXPECT_TRUE(run.exited) << "ended by signal " << run.status << "\n" << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(prefs.string()), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace furrow
