#pragma once
// The ad log: the lines the ad object and the ad networks write, kept apart (the most recent ones)
// as well as in the debug log, so that a screen can show what advertising has been doing.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/log.hpp"

namespace furrow {

inline constexpr std::size_t kAdLogLines = 64;

/// Writes one line to the debug log at `level` and keeps it in the ad log.
void ad_log(LogLevel level, std::string_view text);
inline void ad_log_info(std::string_view text) { ad_log(LogLevel::info, text); }
inline void ad_log_warning(std::string_view text) { ad_log(LogLevel::warning, text); }
inline void ad_log_error(std::string_view text) { ad_log(LogLevel::error, text); }

/// The last lines of the ad log, oldest first.
const std::deque<std::string>& ad_log_lines();
void ad_log_clear();

}  // namespace furrow
