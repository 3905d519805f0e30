// The preference store under SIGKILL, at length: starts a saving process (the tests'
// prefs_writer_main) over and over, kills it at a random moment, and opens what it left as the
// next launch would. It counts files that were torn (did not load whole), empty (no values at all
// once a save had been reported) and lost last saves (an older round than the last save the
// writer reported done). Not part of the test suite; run it by hand:
//
//   build/default/bench/furrow_prefs_kill_loop [KILLS [FOLDER]]     (default 10000 kills)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "helpers/prefs_rounds.hpp"
#include "platform/log.hpp"
#include "platform/preferences.hpp"

namespace {

namespace fs = std::filesystem;
using furrow::Preferences;

struct Counts {
    long kills = 0, torn = 0, empty = 0, lost = 0, mixed = 0;
};

// The newest round the writer reported saved, reading whatever its pipe still holds.
std::int32_t newest_report(int fd, std::int32_t newest) {
    std::int32_t round = 0;
    while (::read(fd, &round, sizeof round) == static_cast<ssize_t>(sizeof round)) newest = std::max(newest, round);
    return newest;
}

}  // namespace

int main(int argc, char** argv) {
    const long kills = argc > 1 ? std::atol(argv[1]) : 10000;
    const fs::path dir =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("furrow_kill_loop_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.txt";
    furrow::log_set_echo(false);

    std::mt19937 rng(20261226);
    // From the start-up of the writer (reading the file) to well into its saves.
    std::uniform_int_distribution<int> kill_after_us(0, 20000);
    Counts n;
    std::int32_t reported = 0;  // newest round any writer reported on disk
    const auto start = std::chrono::steady_clock::now();

    for (long i = 0; i < kills; ++i) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return 3;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipe_fds[1], STDOUT_FILENO);
            ::close(pipe_fds[0]);
            ::close(pipe_fds[1]);
            ::execl(FURROW_PREFS_WRITER, FURROW_PREFS_WRITER, file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe_fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "the writer ended by itself (status %d)\n", status);
            return 3;
        }
        ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
        reported = newest_report(pipe_fds[0], reported);
        ::close(pipe_fds[0]);
        ++n.kills;

        // The next launch.
        furrow::log_clear();
        Preferences prefs;
        prefs.open(file);
        bool torn = false;
        for (const furrow::LogLine& line : furrow::log_lines())
            torn |= line.level >= furrow::LogLevel::warning && line.text.find("corrupt") != std::string::npos;
        const std::int32_t round = prefs.get_int("round", 0);
        if (torn) ++n.torn;
        if (!furrow::prefs_rounds::check(prefs).empty()) ++n.mixed;
        if (reported > 0 && !prefs.has_key("round"))
            ++n.empty;
        else if (round < reported)
            ++n.lost;
        prefs.close();
        if (torn)  // keep going from a clean folder
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().string().find(".corrupt") != std::string::npos) fs::remove(entry.path());

        if ((i + 1) % 1000 == 0)
            std::fprintf(stderr, "%ld kills: torn %ld, empty %ld, lost last save %ld, mixed rounds %ld (round %d)\n",
                         n.kills, n.torn, n.empty, n.lost, n.mixed, reported);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kills %ld  torn %ld  empty %ld  lost-last-save %ld  mixed-rounds %ld  rounds saved %d  %.0f s\n",
                n.kills, n.torn, n.empty, n.lost, n.mixed, reported, seconds);
    std::error_code ec;
    if (argc <= 2) fs::remove_all(dir, ec);
    return n.torn + n.empty + n.lost + n.mixed == 0 ? 0 : 1;
}
