#pragma once
// The debug log: every line is kept in memory (scripts and tests read it back) and echoed to stderr.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

enum class LogLevel { info, warning, error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Appends one line at the given level.
void log_line(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) { log_line(LogLevel::info, text); }
inline void log_warning(std::string_view text) { log_line(LogLevel::warning, text); }
inline void log_error(std::string_view text) { log_line(LogLevel::error, text); }

/// Every line kept so far, oldest first (the oldest are dropped past a large cap).
const std::vector<LogLine>& log_lines();
/// True when any kept line contains the text.
bool log_contains(std::string_view text);
void log_clear();
/// Echo to stderr (on by default); `min_level` filters the echo only, never what is kept.
void log_set_echo(bool echo, LogLevel min_level = LogLevel::info);

}  // namespace furrow
