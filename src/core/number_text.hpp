#pragma once
// Numbers in log lines: the shortest text that reads back as the same float ("0.5", "1", "0.1").

#include <charconv>
#include <string>

namespace furrow {

inline std::string number_text(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace furrow
