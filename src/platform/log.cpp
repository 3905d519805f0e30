/*
 * Keeps log lines in one shared state and echoes them to stderr. A line is stored unescaped before
 * the echo settings are consulted, so searches see the original text whatever the echo shows.
 */
#include "platform/log.hpp"

#include <cstdio>

#include "platform/printable_text.hpp"

namespace furrow {
namespace {

constexpr std::size_t kMaxKeptLines = 200000;

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    LogLevel echo_level = LogLevel::info;
};

LogState& state() {
    // Built on the first call, so logging also works during static initialisation.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "";
        case LogLevel::warning: return "warning: ";
        case LogLevel::error: return "error: ";
    }
    return "";
}

}  // namespace

void log_line(LogLevel level, std::string_view text) {
    LogState& s = state();
    // At 200000 lines the oldest 100000 go at once, so the costly shift happens once per 100000
    // lines, not on each append.
    if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
    s.lines.push_back({level, std::string(text)});
    // The echo shows stray bytes and control characters escaped, one line per log line.
    if (s.echo && level >= s.echo_level) {
        const std::string shown = printable(text);
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(shown.size()), shown.data());
    }
}

const std::vector<LogLine>& log_lines() { return state().lines; }

bool log_contains(std::string_view text) {
    for (const LogLine& line : state().lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void log_clear() { state().lines.clear(); }

void log_set_echo(bool echo, LogLevel min_level) {
    state().echo = echo;
    state().echo_level = min_level;
}

}  // namespace furrow
