#pragma once
// Reading the short text forms of clips and animation states ("Name:length:loop" and the like).

#include <string_view>

namespace furrow {

/// The text without its leading and trailing spaces.
inline std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace furrow
