#pragma once
// What the preference store's tests share: a fresh folder per test, whole-file reads and writes,
// and the warnings logged so far.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/log.hpp"
#include "platform/preferences.hpp"

namespace furrow::prefs_test {

namespace fs = std::filesystem;

inline std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_bytes(const fs::path& p, std::string_view data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline fs::path suffixed(const fs::path& p, const char* suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

inline std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const LogLine& line : log_lines())
        if (line.level == LogLevel::warning) out.push_back(line.text);
    return out;
}

/// A fresh folder for each test, with the store's file `file_` in a folder below it.
class PrefsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        log_set_echo(false);
        log_clear();
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("furrow_prefs_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs" / "prefs.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        log_set_echo(true);
    }

    // What a fresh store opened on `file` sees.
    static std::string reopened(const fs::path& file) {
        Preferences other;
        other.open(file);
        return other.describe();
    }

    fs::path dir_;
    fs::path file_;
};

}  // namespace furrow::prefs_test
