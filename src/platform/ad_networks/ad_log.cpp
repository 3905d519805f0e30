/*
 * Sends each line to the debug log and keeps a copy in one shared deque, dropping the oldest
 * beyond kAdLogLines.
 */
#include "platform/ad_networks/ad_log.hpp"

namespace furrow {
namespace {

std::deque<std::string>& lines() {
    // Built on first use, so a line logged during static initialisation already finds it.
    static std::deque<std::string> kept;
    return kept;
}

}  // namespace

void ad_log(LogLevel level, std::string_view text) {
    log_line(level, text);
    std::deque<std::string>& kept = lines();
    kept.emplace_back(text);
    if (kept.size() > kAdLogLines) kept.pop_front();
}

const std::deque<std::string>& ad_log_lines() { return lines(); }

void ad_log_clear() { lines().clear(); }

}  // namespace furrow
